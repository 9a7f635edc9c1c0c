# Values a bank deploys (server addresses, pinned certificate, cloud project
# options, ...) are cache variables compiled into one generated header,
# deployment_config.h, available to every target that links zivra_deployment.
# Add a variable here and its line in deployment_config.h.in.

# --- host and engine ---------------------------------------------------------
set(ZIVRA_APP_ID "com.qvz.zivralite" CACHE STRING "Application id; also the host channel name")
set(ZIVRA_URL_SCHEME "zivralite" CACHE STRING "Deep-link URL scheme")

# --- API client (base URLs, certificate) -------------------------------------
# ZIVRA_SANDBOX_BUILD points the client at the local sandbox server and pins
# the certificate made for it at build time.
option(ZIVRA_SANDBOX_BUILD "Build the client against the local sandbox server" OFF)
if(ZIVRA_SANDBOX_BUILD)
  set(_zivra_base_urls "https://127.0.0.11:4437;https://127.0.0.12:4437;https://127.0.0.13:4437;https://127.0.0.14:4437")
  set(_zivra_cert "${CMAKE_BINARY_DIR}/sandbox/sandbox.crt")
  set(_zivra_probe "http://127.0.0.1:4438/generate_204")
else()
  set(_zivra_base_urls "https://mobile1.zivrabank.com:4437;https://mobile.zivrabank.com.ye:4437;https://mobile2.zivrabank.com:4437;https://mobile3.zivrabank.com:4437")
  set(_zivra_cert "cert/server.cer")
  set(_zivra_probe "https://clients3.google.com/generate_204")
endif()
set(ZIVRA_API_BASE_URLS "${_zivra_base_urls}" CACHE STRING "The four base URLs of the bank's server, in failover order")
set(ZIVRA_API_VERSION "v1" CACHE STRING "API version segment")
set(ZIVRA_API_CERTIFICATE "${_zivra_cert}" CACHE STRING "Pinned server certificate (PEM); relative paths are inside the assets folder")
set(ZIVRA_CONNECTIVITY_PROBE_URL "${_zivra_probe}" CACHE STRING "Endpoint probed for connectivity when no base URL is under .ye")
string(REPLACE ";" "," ZIVRA_API_BASE_URLS_TEXT "${ZIVRA_API_BASE_URLS}")

# --- start-up and shell ------------------------------------------------------
set(ZIVRA_CLOUD_API_KEY "Kq7Rt2Vx9Lm4Np8Hs3Jd6Fg1Zc5Bw0Ye7Ua2Tn4" CACHE STRING "Cloud project: API key")
set(ZIVRA_CLOUD_APP_ID "1:504711938265:windows:7c1e9a4d2b8f3e60" CACHE STRING "Cloud project: application id")
set(ZIVRA_CLOUD_SENDER_ID "504711938265" CACHE STRING "Cloud project: messaging sender id")
set(ZIVRA_CLOUD_PROJECT_ID "zivra-deza" CACHE STRING "Cloud project: project id")
set(ZIVRA_CLOUD_DATABASE_URL "https://zivra-deza.firebaseio.com" CACHE STRING "Cloud project: database URL")
set(ZIVRA_CLOUD_STORAGE_BUCKET "zivra-deza.appspot.com" CACHE STRING "Cloud project: storage bucket")
set(ZIVRA_FIRST_LOGIN_DEFAULT_PASSWORD "408197" CACHE STRING "Preset password values of the first-login flow")

# --- authentication ----------------------------------------------------------
# The sandbox build signs in at the sandbox's stand-in consent page, whose
# certificate the in-app browser then accepts.
if(ZIVRA_SANDBOX_BUILD)
  set(_zivra_partner "https://127.0.0.11:4437")
  set(_zivra_partner_cert "${CMAKE_BINARY_DIR}/sandbox/sandbox.crt")
else()
  set(_zivra_partner "https://tesa.invalid:4949")
  set(_zivra_partner_cert "")
endif()
set(ZIVRA_PARTNER_BASE_URL "${_zivra_partner}" CACHE STRING "Partner platform's sign-in address (scheme, host, port)")
set(ZIVRA_PARTNER_CERTIFICATE "${_zivra_partner_cert}" CACHE STRING "Certificate (PEM file) the in-app browser accepts for the partner's pages besides the system's; empty: the system's only")
set(ZIVRA_PARTNER_CLIENT_ID "qvz_ruza_app" CACHE STRING "OAuth client id at the partner platform")

configure_file(${CMAKE_SOURCE_DIR}/cmake/deployment_config.h.in
               ${CMAKE_BINARY_DIR}/generated/deployment_config.h @ONLY)
add_library(zivra_deployment INTERFACE)
target_include_directories(zivra_deployment INTERFACE ${CMAKE_BINARY_DIR}/generated)
