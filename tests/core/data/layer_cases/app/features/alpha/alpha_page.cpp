#include "alpha_page.h"
#include "core_thing.h"
#include "shared_name.h"
#include "beta_service.h" // expect-finding
#include "../beta/beta_service.h" // expect-finding
#include <QObject>
// #include "beta_service.h" in a comment is not a finding
/*
#include "beta_service.h"
*/
