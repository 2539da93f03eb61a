# C# fixture of the SDK bridge tests: a hot-fix assembly (entry class, every SDK callback,
# calls of the managed SDKManager), compiled with mcs against Quarle.Framework.dll into
# <build>/tests/fixtures/sdk/HotFix_Quarle.dll.
set(sdk_fixture_src ${CMAKE_SOURCE_DIR}/tests/sdk/fixtures/HotFix_Quarle.cs)
set(sdk_fixture_out ${CMAKE_BINARY_DIR}/tests/fixtures/sdk)
if(QUARLE_FRAMEWORK_DLL)
  add_custom_command(
    OUTPUT ${sdk_fixture_out}/HotFix_Quarle.dll
    COMMAND ${CMAKE_COMMAND} -E make_directory ${sdk_fixture_out}
    COMMAND ${MCS} -nologo -target:library -r:${QUARLE_FRAMEWORK_DLL} -out:${sdk_fixture_out}/HotFix_Quarle.dll
            ${sdk_fixture_src}
    DEPENDS ${sdk_fixture_src} ${QUARLE_FRAMEWORK_DLL} quarle_managed
    COMMENT "Compiling the SDK bridge fixture")
  add_custom_target(quarle_sdk_fixtures DEPENDS ${sdk_fixture_out}/HotFix_Quarle.dll)
  if(TARGET test_sdk)
    add_dependencies(test_sdk quarle_sdk_fixtures quarle_managed)
  endif()
endif()
