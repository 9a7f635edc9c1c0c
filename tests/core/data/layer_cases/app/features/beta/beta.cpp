#include "beta_service.h"
#include "alpha_page.h" // expect-finding
