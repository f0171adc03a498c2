#include "mediaWriter.h"
