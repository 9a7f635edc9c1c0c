# The pinned server certificate: the one certificate the client trusts. It
# is checked when the build is configured and again when it is embedded, and
# its bytes travel inside the application as a resource: no file on the
# customer's machine decides whom the client trusts.
#
# zivra_pinned_certificate_problem(<file> <out>): <out> is empty when <file>
#   holds an X.509 certificate in a form the client reads (PEM armoured
#   "BEGIN CERTIFICATE", or DER), else what is wrong with it.
# zivra_check_pinned_certificate(<file>): stops the configure step unless
#   <file> holds a certificate.
# zivra_embed_pinned_certificate(<target> <file>): checks <file> at build
#   time and adds its bytes to <target> as ZIVRA_PINNED_CERTIFICATE_RESOURCE.
#
# Run as a script (cmake -P) with ZIVRA_OPENSSL, ZIVRA_PIN_INPUT and
# ZIVRA_PIN_OUTPUT it checks the input and copies it to the output; the
# embedding runs it so a file replaced after the configure step is checked too.

set(ZIVRA_PINNED_CERTIFICATE_RESOURCE ":/zivra/pinned/server_certificate")
set(_zivra_pin_script "${CMAKE_CURRENT_LIST_FILE}")

function(zivra_pinned_certificate_problem file out)
  if(NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
    set(${out} "is missing" PARENT_SCOPE)
    return()
  endif()
  file(SIZE "${file}" _size)
  if(_size EQUAL 0)
    set(${out} "is empty" PARENT_SCOPE)
    return()
  endif()
  # Read as the client reads it: one DER certificate, or the PEM blocks
  # armoured "BEGIN CERTIFICATE" (the client skips every other armour,
  # such as "TRUSTED CERTIFICATE" or "X509 CERTIFICATE", that openssl
  # itself would take). Each block is checked apart; one good one is enough.
  if(CMAKE_SCRIPT_MODE_FILE)
    get_filename_component(_scratch "${ZIVRA_PIN_OUTPUT}.check" ABSOLUTE)
  else()
    set(_scratch "${CMAKE_BINARY_DIR}/CMakeFiles/zivra_pin_check")
  endif()
  file(READ "${file}" _first LIMIT 1 HEX)
  if(_first STREQUAL "30")
    execute_process(COMMAND "${ZIVRA_OPENSSL}" x509 -noout -inform DER -in "${file}"
                    RESULT_VARIABLE _result OUTPUT_QUIET ERROR_QUIET)
    if(_result EQUAL 0)
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
  endif()
  file(READ "${file}" _text)
  string(REGEX MATCHALL "-----BEGIN CERTIFICATE-----\r?\n[^-]*-----END CERTIFICATE-----" _blocks "${_text}")
  foreach(_block IN LISTS _blocks)
    file(WRITE "${_scratch}.pem" "${_block}\n")
    execute_process(COMMAND "${ZIVRA_OPENSSL}" x509 -noout -inform PEM -in "${_scratch}.pem"
                    RESULT_VARIABLE _result OUTPUT_QUIET ERROR_QUIET)
    file(REMOVE "${_scratch}.pem")
    if(_result EQUAL 0)
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  string(REGEX MATCH "-----BEGIN [A-Z0-9 ]*CERTIFICATE-----" _other "${_text}")
  if(_other AND NOT _blocks)
    set(${out} "holds no certificate the client reads: it is armoured '${_other}'" PARENT_SCOPE)
    return()
  endif()
  set(${out} "holds no certificate the client reads" PARENT_SCOPE)
endfunction()

function(zivra_check_pinned_certificate file)
  zivra_pinned_certificate_problem("${file}" _problem)
  if(_problem)
    message(FATAL_ERROR
      "The pinned server certificate '${file}' ${_problem}.\n"
      "The client trusts this certificate only, and reads it in one of two forms: PEM, in blocks armoured "
      "'-----BEGIN CERTIFICATE-----' (other armours, such as 'TRUSTED CERTIFICATE' or 'X509 CERTIFICATE', "
      "are not read; 'openssl x509 -in <file> -out <new file>' writes the one the client reads), or DER. "
      "It is the trust anchor: the server's certificate when it is self-signed, or else the certificate "
      "of the authority that issued it (a server certificate without its issuer is refused at every "
      "connection). A build for the bank needs it at assets/cert/server.cer or named with "
      "-DZIVRA_API_CERTIFICATE=<path>. "
      "A build for development and the tests runs against the sandbox: configure with -DZIVRA_SANDBOX_BUILD=ON "
      "(scripts/test and scripts/run do).")
  endif()
endfunction()

function(zivra_embed_pinned_certificate target file)
  set(_dir "${CMAKE_CURRENT_BINARY_DIR}/pinned")
  set(_copy "${_dir}/server_certificate")
  add_custom_command(
    OUTPUT "${_copy}"
    COMMAND "${CMAKE_COMMAND}" "-DZIVRA_OPENSSL=${ZIVRA_OPENSSL}" "-DZIVRA_PIN_INPUT=${file}"
            "-DZIVRA_PIN_OUTPUT=${_copy}" -P "${_zivra_pin_script}"
    DEPENDS "${file}" "${_zivra_pin_script}"
    COMMENT "Checking and embedding the pinned server certificate"
    VERBATIM)
  string(REGEX REPLACE "^:" "" _prefix "${ZIVRA_PINNED_CERTIFICATE_RESOURCE}")
  get_filename_component(_prefix "${_prefix}" DIRECTORY)
  qt_add_resources(${target} zivra_pinned_certificate PREFIX "${_prefix}" BASE "${_dir}" FILES "${_copy}")
  # The sandbox's certificate is made by the build.
  if(file MATCHES "^${CMAKE_BINARY_DIR}/sandbox/")
    add_dependencies(${target} sandbox_certificates)
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  zivra_check_pinned_certificate("${ZIVRA_PIN_INPUT}")
  get_filename_component(_dir "${ZIVRA_PIN_OUTPUT}" DIRECTORY)
  file(MAKE_DIRECTORY "${_dir}")
  file(COPY_FILE "${ZIVRA_PIN_INPUT}" "${ZIVRA_PIN_OUTPUT}")
endif()
