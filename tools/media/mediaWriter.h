#pragma once
// The media writers shared by the demo media generator and the tests' fixtures.

#include "audioWriter.h"
#include "imageWriter.h"
#include "mediaSet.h"
