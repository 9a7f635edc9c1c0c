# Configures a scratch project that includes the deployment module, as a
# bank build (not the sandbox), with one kind of certificate file, and checks
# that the configure step accepts a certificate and refuses anything else.
# cmake -DCASE=<case> -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch> -DOPENSSL=<openssl> -P this file
# Cases: pem, der_default_name, pem_after_text, trusted_armour, x509_armour, empty, garbage,
# private_key, missing.

set(_work "${WORK_DIR}/${CASE}")
file(REMOVE_RECURSE "${_work}")
file(MAKE_DIRECTORY "${_work}/project/cmake" "${_work}/project/assets/cert" "${_work}/files")
file(COPY_FILE "${SOURCE_DIR}/cmake/deployment_config.h.in" "${_work}/project/cmake/deployment_config.h.in")
file(WRITE "${_work}/project/CMakeLists.txt"
  "cmake_minimum_required(VERSION 3.25)\n"
  "project(pin_check LANGUAGES NONE VERSION 1.0.0)\n"
  "list(APPEND CMAKE_MODULE_PATH \"${SOURCE_DIR}/cmake\")\n"
  "include(ZivraDeployment)\n")

function(run_openssl)
  execute_process(COMMAND "${OPENSSL}" ${ARGN} RESULT_VARIABLE _result OUTPUT_QUIET ERROR_VARIABLE _error)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "openssl ${ARGN} failed: ${_error}")
  endif()
endfunction()

set(_files "${_work}/files")
run_openssl(req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "/CN=pin check"
            -keyout "${_files}/server.key" -out "${_files}/server.pem")

set(_args)
if(CASE STREQUAL "pem")
  set(_expect accept)
  list(APPEND _args "-DZIVRA_API_CERTIFICATE=${_files}/server.pem")
elseif(CASE STREQUAL "der_default_name")
  # The default name, assets/cert/server.cer, holding DER.
  set(_expect accept)
  run_openssl(x509 -in "${_files}/server.pem" -outform DER -out "${_work}/project/assets/cert/server.cer")
elseif(CASE STREQUAL "pem_after_text")
  # openssl's own description before the block, as "x509 -text" writes it.
  set(_expect accept)
  run_openssl(x509 -in "${_files}/server.pem" -text -out "${_files}/described.pem")
  list(APPEND _args "-DZIVRA_API_CERTIFICATE=${_files}/described.pem")
elseif(CASE STREQUAL "trusted_armour")
  # openssl reads it; the client does not.
  set(_expect "armoured '-----BEGIN TRUSTED CERTIFICATE-----'")
  run_openssl(x509 -in "${_files}/server.pem" -trustout -out "${_files}/trusted.pem")
  list(APPEND _args "-DZIVRA_API_CERTIFICATE=${_files}/trusted.pem")
elseif(CASE STREQUAL "x509_armour")
  set(_expect "armoured '-----BEGIN X509 CERTIFICATE-----'")
  file(READ "${_files}/server.pem" _pem)
  string(REPLACE " CERTIFICATE-----" " X509 CERTIFICATE-----" _pem "${_pem}")
  file(WRITE "${_files}/x509.pem" "${_pem}")
  list(APPEND _args "-DZIVRA_API_CERTIFICATE=${_files}/x509.pem")
elseif(CASE STREQUAL "empty")
  set(_expect "is empty")
  file(WRITE "${_files}/empty.cer" "")
  list(APPEND _args "-DZIVRA_API_CERTIFICATE=${_files}/empty.cer")
elseif(CASE STREQUAL "garbage")
  set(_expect "holds no certificate")
  file(WRITE "${_files}/garbage.cer" "-----BEGIN CERTIFICATE-----\nbm90IGEgY2VydGlmaWNhdGU=\n-----END CERTIFICATE-----\n")
  list(APPEND _args "-DZIVRA_API_CERTIFICATE=${_files}/garbage.cer")
elseif(CASE STREQUAL "private_key")
  set(_expect "holds no certificate")
  list(APPEND _args "-DZIVRA_API_CERTIFICATE=${_files}/server.key")
elseif(CASE STREQUAL "missing")
  set(_expect "is missing")
else()
  message(FATAL_ERROR "unknown case '${CASE}'")
endif()

execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${_work}/project" -B "${_work}/build" -DZIVRA_SANDBOX_BUILD=OFF ${_args}
  RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)

if(_expect STREQUAL "accept")
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "the configure step refused a certificate:\n${_output}")
  endif()
else()
  if(_result EQUAL 0)
    message(FATAL_ERROR "the configure step accepted a file that ${_expect}:\n${_output}")
  endif()
  # The messages are wrapped to the terminal's width.
  string(REGEX REPLACE "[ \t\r\n]+" " " _flat "${_output}")
  string(FIND "${_flat}" "${_expect}" _found)
  if(_found EQUAL -1)
    message(FATAL_ERROR "the configure step failed without saying the file ${_expect}:\n${_output}")
  endif()
endif()
file(REMOVE_RECURSE "${_work}")
message(STATUS "${CASE}: as expected")
