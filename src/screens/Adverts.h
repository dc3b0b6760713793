#pragma once
// The screens ask for an interstitial advert as the run does (core/Adverts.h).
#include "core/Adverts.h"
