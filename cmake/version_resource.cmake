# gelmo_version_resource(TARGET DESCRIPTION ENGLISH_DESCRIPTION): gives a
# program the version resource that Explorer's properties and the setup
# program read, with the build's one version number: a Japanese block and an
# English one, each with its description.
function(gelmo_version_resource target description english_description)
  set(GELMO_FILE_DESCRIPTION ${description})
  set(GELMO_FILE_DESCRIPTION_ENGLISH ${english_description})
  get_target_property(name ${target} OUTPUT_NAME)
  get_target_property(suffix ${target} SUFFIX)
  set(GELMO_FILE_NAME ${name}${suffix})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
