# The demo's TLS files, made at build time with the openssl command into the build folder
# (never the source tree):
#   demo-tls/ca.pem       a certificate authority the player trusts for a demo or test run
#   demo-tls/server.pem   a server certificate for 127.0.0.1 and localhost, signed by it
#   demo-tls/server.key   its private key
# The authority's own key and the signing request stay in demo-tls/work/.
find_program(OPENSSL_EXECUTABLE openssl REQUIRED)

set(QUARLE_DEMO_TLS_DIR ${CMAKE_BINARY_DIR}/demo-tls)
set(demo_tls_work ${QUARLE_DEMO_TLS_DIR}/work)
set(demo_tls_outputs ${QUARLE_DEMO_TLS_DIR}/ca.pem ${QUARLE_DEMO_TLS_DIR}/server.pem ${QUARLE_DEMO_TLS_DIR}/server.key)

# Extensions of the server certificate: names a client checks the host against, and a leaf
# that may only authenticate a server.
file(WRITE ${demo_tls_work}/server.ext
  "basicConstraints = critical, CA:FALSE\n"
  "keyUsage = critical, digitalSignature\n"
  "extendedKeyUsage = serverAuth\n"
  "subjectAltName = IP:127.0.0.1, DNS:localhost\n"
  "subjectKeyIdentifier = hash\n"
  "authorityKeyIdentifier = keyid, issuer\n")

add_custom_command(
  OUTPUT ${demo_tls_outputs}
  COMMAND ${OPENSSL_EXECUTABLE} req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes
          -keyout ${demo_tls_work}/ca.key -out ${QUARLE_DEMO_TLS_DIR}/ca.pem -days 3650 -subj "/CN=Quarle demo CA"
          -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
  COMMAND ${OPENSSL_EXECUTABLE} req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes
          -keyout ${QUARLE_DEMO_TLS_DIR}/server.key -out ${demo_tls_work}/server.csr -subj "/CN=127.0.0.1"
  COMMAND ${OPENSSL_EXECUTABLE} x509 -req -in ${demo_tls_work}/server.csr -CA ${QUARLE_DEMO_TLS_DIR}/ca.pem
          -CAkey ${demo_tls_work}/ca.key -days 825 -extfile ${demo_tls_work}/server.ext
          -out ${QUARLE_DEMO_TLS_DIR}/server.pem
  DEPENDS ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Making the demo certificate authority and server certificate"
  VERBATIM)
add_custom_target(demo_tls ALL DEPENDS ${demo_tls_outputs})
