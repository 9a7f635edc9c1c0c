// The composition root wires the features: none of this is a finding.
#include "alpha_page.h"
#include "beta_service.h"
