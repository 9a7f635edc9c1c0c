#include "flow.h"
#include "alpha_page.h" // expect-finding
