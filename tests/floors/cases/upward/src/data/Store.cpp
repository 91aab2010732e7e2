#include "widgets/Bar.h"
