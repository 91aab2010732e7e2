#pragma once
#include "FbValue.h"
