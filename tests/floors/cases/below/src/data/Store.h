#pragma once
#include "Decimal4.h"
