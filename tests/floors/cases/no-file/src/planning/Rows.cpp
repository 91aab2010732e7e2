#include "data/Gone.h"
