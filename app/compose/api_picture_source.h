// Pictures of the bank's server: they follow the server in use, carry the
// target unit and travel over the API client's pinned connection.
#pragma once

#include "remote_image.h"

namespace zivra::flow {

forms::RemoteImageHooks apiPictureHooks();

} // namespace zivra::flow
