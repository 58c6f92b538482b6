#include "actors/HandlerMob.h"
