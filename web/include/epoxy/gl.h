#pragma once
// The browser build draws with WebGL 2, which is OpenGL ES 3.0: the game's GL code includes
// <epoxy/gl.h> and gets ES 3.0 here instead of desktop OpenGL through epoxy.
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

// The colour targets take their pixels in the window's byte order on the desktop (a software
// rasteriser's fast path); ES has only RGBA, which WebGL keeps as the browser wants it.
#ifndef GL_BGRA
#define GL_BGRA GL_RGBA
#endif
