# Compiled-in settings. The defaults are placeholders; pass -D to set real values.
set(ZELMORA_BANNER_AD_UNIT_ID "zelmora-test/banner" CACHE STRING "Ad unit identifier of the banner")
set(ZELMORA_INTERSTITIAL_AD_UNIT_ID "zelmora-test/interstitial" CACHE STRING "Ad unit identifier of the interstitials")
set(ZELMORA_TEST_DEVICE_ID_1 "00000000-0000-4000-8000-000000000001" CACHE STRING "First test-device identifier (UUID form)")
set(ZELMORA_TEST_DEVICE_ID_2 "00000000-0000-4000-8000-000000000002" CACHE STRING "Second test-device identifier (UUID form)")

set(_hex "[0-9A-Fa-f]")
string(REPEAT "${_hex}" 4 _hex4)
set(_uuid "^${_hex4}${_hex4}-${_hex4}-${_hex4}-${_hex4}-${_hex4}${_hex4}${_hex4}$")
foreach(id ZELMORA_TEST_DEVICE_ID_1 ZELMORA_TEST_DEVICE_ID_2)
    if(NOT "${${id}}" MATCHES "${_uuid}")
        message(FATAL_ERROR "${id} must be a 36-character UUID, got '${${id}}'")
    endif()
endforeach()

configure_file(${CMAKE_SOURCE_DIR}/cmake/settings.h.in ${CMAKE_BINARY_DIR}/generated/zelmora_settings.h @ONLY)
