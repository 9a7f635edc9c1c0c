# Values a bank deploys (server addresses, pinned certificate, cloud project
# options, ...) are cache variables compiled into one generated header,
# deployment_config.h, available to every target that links zivra_deployment.
# Add a variable here and its line in deployment_config.h.in.

# --- host and engine ---------------------------------------------------------
set(ZIVRA_APP_ID "com.qvz.zivralite" CACHE STRING "Application id; also the host channel name")
set(ZIVRA_URL_SCHEME "zivralite" CACHE STRING "Deep-link URL scheme")

# --- API client (base URLs, certificate) -------------------------------------

# --- start-up and shell ------------------------------------------------------

configure_file(${CMAKE_SOURCE_DIR}/cmake/deployment_config.h.in
               ${CMAKE_BINARY_DIR}/generated/deployment_config.h @ONLY)
add_library(zivra_deployment INTERFACE)
target_include_directories(zivra_deployment INTERFACE ${CMAKE_BINARY_DIR}/generated)
