#include "UI/Windows/MainScreen.h"
