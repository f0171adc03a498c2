#pragma once
// Everything an application of the kit needs.

#include "ofAppGLFWWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofDataPath.h"
#include "ofEvents.h"
#include "ofFbo.h"
#include "ofGLRenderer.h"
#include "ofImage.h"
#include "ofKeyboard.h"
#include "ofLog.h"
#include "ofMainLoop.h"
#include "ofSoundPlayer.h"
#include "ofTrueTypeFont.h"
#include "ofUtils.h"
#include "ofWindowSettings.h"

#include <GL/glew.h>
