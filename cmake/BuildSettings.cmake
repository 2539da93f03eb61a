# Build settings of the edition: deployment endpoints, the edition's platform type and the
# cipher constants. They are cache variables so a release pipeline can override any of them
# with -D...; the defaults below are the ones the sample game and the tests use.

set(QUARLE_PLATFORM_TYPE "OWN_TAPTAP" CACHE STRING "EPlatformType member of the edition")
# A misspelt edition would otherwise build silently as the default one.
set(_quarle_editions AccountPwd OWN_GP OWN_IOS OWN_WEBGL OWN_TAPTAP OWN_ORVANE OWN_LUMARO OWN_BRELLING)
set_property(CACHE QUARLE_PLATFORM_TYPE PROPERTY STRINGS ${_quarle_editions})
if(NOT QUARLE_PLATFORM_TYPE IN_LIST _quarle_editions)
  message(FATAL_ERROR "QUARLE_PLATFORM_TYPE \"${QUARLE_PLATFORM_TYPE}\" is not one of: ${_quarle_editions}")
endif()

# Version servers and content hosts (absolute base URLs ending in "/"; production on https).
set(QUARLE_SERVER_URL_TEST                 "https://test.quarle.example/"            CACHE STRING "")
set(QUARLE_SERVER_URL_TEST_001             "https://pre.quarle.example/"             CACHE STRING "")
set(QUARLE_SERVER_URL_Brelling             "https://brelling-test.quarle.example/"   CACHE STRING "")
set(QUARLE_SERVER_URL_BrellingRelease0000  "https://brelling.quarle.example/"        CACHE STRING "")
set(QUARLE_SERVER_URL_TEST_002             "http://127.0.0.1:8090/"                  CACHE STRING "")
set(QUARLE_SERVER_URL_TEST_003             "http://127.0.0.1:8091/"                  CACHE STRING "")
set(QUARLE_SERVER_URL_EXTERNAL_TEST_001    "http://ext-test.quarle.example:8080/"    CACHE STRING "")
set(QUARLE_SERVER_URL_GOOGLE               "https://gp.quarle.example/"              CACHE STRING "")
set(QUARLE_SERVER_URL_TAPTAP               "https://tap.quarle.example/"             CACHE STRING "")
set(QUARLE_SERVER_URL_TAPTAP1              "https://tap1.quarle.example/"            CACHE STRING "")
set(QUARLE_SERVER_URL_WX_MINI_GAME         "https://wx.quarle.example/"              CACHE STRING "")
set(QUARLE_CDN_HOST                        "https://cdn.quarle.example/"             CACHE STRING "")
set(QUARLE_SERVER_URL_LUMARO               "https://lumaro.quarle.example/"          CACHE STRING "")
# The maker's host of the user agreement and privacy policy pages.
set(QUARLE_PRIVACY_HOST                    "https://privacy.orvane.example/"         CACHE STRING "")

# Request paths are appended directly to these, so each must be a full base URL.
foreach(_url SERVER_URL_TEST SERVER_URL_TEST_001 SERVER_URL_Brelling SERVER_URL_BrellingRelease0000
             SERVER_URL_TEST_002 SERVER_URL_TEST_003 SERVER_URL_EXTERNAL_TEST_001 SERVER_URL_GOOGLE
             SERVER_URL_TAPTAP SERVER_URL_TAPTAP1 SERVER_URL_WX_MINI_GAME CDN_HOST SERVER_URL_LUMARO
             PRIVACY_HOST)
  if(NOT QUARLE_${_url} MATCHES "^https?://[^/]+.*/$")
    message(FATAL_ERROR "QUARLE_${_url} \"${QUARLE_${_url}}\" must be an absolute http(s) URL ending in \"/\"")
  endif()
endforeach()

# The outside SDKs' client configuration. The defaults are the sample's, well formed but
# registered nowhere; a release sets the edition's own with -D. None of them is ever logged.
set(QUARLE_TAPTAP_CLIENT_ID        "q7kz3m9x2c4v8b1n5a"                       CACHE STRING "TapTap client id")
set(QUARLE_TAPTAP_CLIENT_TOKEN     "Qx7Lk2Vb9Nm4Hc8Jd1Fs6Ga3Pw5Ty0Ru2Ei9Oz4K"  CACHE STRING "TapTap client token")
set(QUARLE_TAPTAP_SERVER_URL       "https://q7kz3m9x.cloud.tds1.tapapis.cn"  CACHE STRING "TapTap cloud server")
set(QUARLE_THINKINGDATA_APP_ID     "3f9c2a7e5b1d4c8f9a0e6b2d7c4f1a85"         CACHE STRING "ThinkingData app id")
set(QUARLE_THINKINGDATA_SERVER_URL "https://ta-receiver.quarle.example"      CACHE STRING "ThinkingData receiver")
set(QUARLE_ADJUST_APP_TOKEN        "q2w3e4r5t6y7"                             CACHE STRING "Adjust app token")
set(QUARLE_CSJ_APP_ID              "5311274"                                  CACHE STRING "CSJ ad app id")
set(QUARLE_CSJ_REWARD_UNIT_ID      "953061578"                                CACHE STRING "CSJ rewarded-video unit")

# The SDKs refuse malformed credentials only at run time, on a device; refuse them here.
foreach(_check
    "TAPTAP_CLIENT_ID|^[a-z0-9]+$|18|18 lower-case letters and digits"
    "TAPTAP_CLIENT_TOKEN|^[A-Za-z0-9]+$|40|40 letters and digits"
    "TAPTAP_SERVER_URL|^https://[^/]+$|38|a 38-character https address"
    "THINKINGDATA_APP_ID|^[0-9a-f]+$|32|32 lower-case hexadecimal digits"
    "THINKINGDATA_SERVER_URL|^https://[^/]+.*$|0|an https address"
    "ADJUST_APP_TOKEN|^[a-z0-9]+$|12|12 lower-case letters and digits"
    "CSJ_APP_ID|^[0-9]+$|0|a decimal number"
    "CSJ_REWARD_UNIT_ID|^[0-9]+$|0|a decimal number")
  string(REPLACE "|" ";" _check "${_check}")
  list(GET _check 0 _name)
  list(GET _check 1 _pattern)
  list(GET _check 2 _length)
  list(GET _check 3 _form)
  string(LENGTH "${QUARLE_${_name}}" _actual)
  if(NOT QUARLE_${_name} MATCHES "${_pattern}" OR (NOT _length EQUAL 0 AND NOT _actual EQUAL _length))
    # The value itself stays out of the message: it is a credential.
    message(FATAL_ERROR "QUARLE_${_name} must be ${_form} (it has ${_actual} characters)")
  endif()
endforeach()

# DES initialisation vector (8 bytes, hex) and the addend of the byte-array key derivation.
set(QUARLE_DES_IV        "5171A3F00C9E2B64" CACHE STRING "")
set(QUARLE_DES_KEY_ADDEND "20190917"        CACHE STRING "")

# The publisher's public key for signed resource lists (`quarle keygen` prints it): base64 of
# 32 bytes. Empty, the default: the build checks no signature. A build with one takes a
# remote list on a production channel only when its ABFiles.txt.sig verifies.
set(QUARLE_UPDATE_PUBLIC_KEY "" CACHE STRING "Ed25519 public key that signs resource lists (base64)")
if(NOT QUARLE_UPDATE_PUBLIC_KEY STREQUAL "" AND NOT QUARLE_UPDATE_PUBLIC_KEY MATCHES "^[A-Za-z0-9+/]{43}=$")
  message(FATAL_ERROR "QUARLE_UPDATE_PUBLIC_KEY must be the base64 of a 32-byte Ed25519 key (44 characters)")
endif()

configure_file(${CMAKE_SOURCE_DIR}/cmake/build_settings.h.in ${CMAKE_BINARY_DIR}/generated/build_settings.h @ONLY)
add_library(quarle_build_settings INTERFACE)
target_include_directories(quarle_build_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
