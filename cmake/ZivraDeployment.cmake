# Values a bank deploys (server addresses, pinned certificate, cloud project
# options, ...) are cache variables compiled into one generated header,
# deployment_config.h, available to every target that links zivra_deployment.
# Add a variable here and its line in deployment_config.h.in.

# --- host and engine ---------------------------------------------------------
set(ZIVRA_APP_ID "com.qvz.zivralite" CACHE STRING "Application id; also the host channel name")
set(ZIVRA_URL_SCHEME "zivralite" CACHE STRING "Deep-link URL scheme")

# --- API client (base URLs, certificate) -------------------------------------
# ZIVRA_SANDBOX_BUILD points the client at the local sandbox server and pins
# the certificate made for it at build time; the tests' build is one.
option(ZIVRA_SANDBOX_BUILD "Build the client against the local sandbox server" OFF)

# A value that depends on ZIVRA_SANDBOX_BUILD. Switching the option in an
# existing build folder moves a value still at the other build's default to
# this build's; a value set by hand stays.
function(zivra_build_default var sandbox_value bank_value doc)
  if(ZIVRA_SANDBOX_BUILD)
    set(_value "${sandbox_value}")
    set(_other "${bank_value}")
  else()
    set(_value "${bank_value}")
    set(_other "${sandbox_value}")
  endif()
  if(DEFINED CACHE{${var}} AND "$CACHE{${var}}" STREQUAL "${_other}" AND NOT "${_other}" STREQUAL "${_value}")
    set(${var} "${_value}" CACHE STRING "${doc}" FORCE)
  else()
    set(${var} "${_value}" CACHE STRING "${doc}")
  endif()
endfunction()

zivra_build_default(ZIVRA_API_BASE_URLS
  "https://127.0.0.11:4437;https://127.0.0.12:4437;https://127.0.0.13:4437;https://127.0.0.14:4437"
  "https://mobile1.zivrabank.com:4437;https://mobile.zivrabank.com.ye:4437;https://mobile2.zivrabank.com:4437;https://mobile3.zivrabank.com:4437"
  "The four base URLs of the bank's server, in failover order")
set(ZIVRA_API_VERSION "v1" CACHE STRING "API version segment")
zivra_build_default(ZIVRA_API_CERTIFICATE "${CMAKE_BINARY_DIR}/sandbox/sandbox.crt" "cert/server.cer"
  "Pinned server certificate (PEM or DER), embedded at build time; relative paths are inside the assets folder")
zivra_build_default(ZIVRA_CONNECTIVITY_PROBE_URL "http://127.0.0.1:4438/generate_204"
  "https://clients3.google.com/generate_204" "Endpoint probed for connectivity when no base URL is under .ye")
string(REPLACE ";" "," ZIVRA_API_BASE_URLS_TEXT "${ZIVRA_API_BASE_URLS}")

# The client trusts only the pinned certificate, embedded at build time; a
# file that holds no certificate stops the configure step. The sandbox's is
# made by the build and checked when it is embedded.
include(ZivraPinnedCertificate)
find_program(ZIVRA_OPENSSL openssl REQUIRED)
set(ZIVRA_PINNED_CERTIFICATE_FILE "${ZIVRA_API_CERTIFICATE}")
if(ZIVRA_PINNED_CERTIFICATE_FILE AND NOT IS_ABSOLUTE "${ZIVRA_PINNED_CERTIFICATE_FILE}")
  set(ZIVRA_PINNED_CERTIFICATE_FILE "${CMAKE_SOURCE_DIR}/assets/${ZIVRA_PINNED_CERTIFICATE_FILE}")
endif()
if(NOT (ZIVRA_SANDBOX_BUILD AND ZIVRA_PINNED_CERTIFICATE_FILE STREQUAL "${CMAKE_BINARY_DIR}/sandbox/sandbox.crt"))
  zivra_check_pinned_certificate("${ZIVRA_PINNED_CERTIFICATE_FILE}")
endif()

# --- release ------------------------------------------------------------------
# The version the package shows and the build number every request sends
# ("appVersion"); services the server marks for later builds stay hidden
# until this number reaches theirs. The build number defaults to the version
# written as MMmmpp.
set(ZIVRA_APP_VERSION "${PROJECT_VERSION}" CACHE STRING "Version text of this release")
math(EXPR _zivra_build "${PROJECT_VERSION_MAJOR} * 10000 + ${PROJECT_VERSION_MINOR} * 100 + ${PROJECT_VERSION_PATCH}")
set(ZIVRA_BUILD_NUMBER "${_zivra_build}" CACHE STRING "Build number of this release (a whole number)")
if(NOT ZIVRA_BUILD_NUMBER MATCHES "^[0-9]+$")
  message(FATAL_ERROR "ZIVRA_BUILD_NUMBER must be a whole number, not '${ZIVRA_BUILD_NUMBER}'")
endif()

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
zivra_build_default(ZIVRA_PARTNER_BASE_URL "https://127.0.0.11:4437" "https://tesa.invalid:4949"
  "Partner platform's sign-in address (scheme, host, port)")
zivra_build_default(ZIVRA_PARTNER_CERTIFICATE "${CMAKE_BINARY_DIR}/sandbox/sandbox.crt" ""
  "Certificate (PEM file) the in-app browser accepts for the partner's pages besides the system's; empty: the system's only")
set(ZIVRA_PARTNER_CLIENT_ID "qvz_ruza_app" CACHE STRING "OAuth client id at the partner platform")
# The bank's support chat on the sign-in page: the messaging service's "send"
# address and the support number it opens a chat with.
set(ZIVRA_SUPPORT_CHAT_URL "https://chat.zivrabank.com/send" CACHE STRING "Messaging service address that opens a chat with the support number")
set(ZIVRA_SUPPORT_PHONE "+967800100100" CACHE STRING "Support number of the sign-in page's chat, international form with +")

# --- settings page -------------------------------------------------------------
# The one customer whose settings page offers the colour themes (the sandbox
# build: its demo customer).
zivra_build_default(ZIVRA_THEMES_PARTY_ID "1000001" "5290726"
  "Party id of the customer whose settings page offers the colour themes")

# --- bill payments ---------------------------------------------------------------
# The top-up switch's user name of each banking unit.
set(ZIVRA_SWITCH_USER_CONVENTIONAL "zivlaconv" CACHE STRING "Top-up switch user of the conventional unit")
set(ZIVRA_SWITCH_USER_ISLAMIC "zuzivivaruvure" CACHE STRING "Top-up switch user of the Islamic unit")

configure_file(${CMAKE_SOURCE_DIR}/cmake/deployment_config.h.in
               ${CMAKE_BINARY_DIR}/generated/deployment_config.h @ONLY)
add_library(zivra_deployment INTERFACE)
target_include_directories(zivra_deployment INTERFACE ${CMAKE_BINARY_DIR}/generated)
