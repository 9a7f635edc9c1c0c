#include "core_thing.h"
#include "beta_service.h" // expect-finding
