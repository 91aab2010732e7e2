#include "Rows.h"
#include "data/Store.h"
#include <vector>
