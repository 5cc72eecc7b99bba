# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Runs on the files cpack has staged, before it packs them: both packages get
# what Debian's own tools would make of them, whoever builds them.

# Strips the executable as dh_strip does: the symbol tables, and the notes
# and compiler versions that nothing reads at run time.
cmake_path(SET executable NORMALIZE
    "${CPACK_TEMPORARY_DIRECTORY}/${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_NUMBER_SWAP_EXECUTABLE}")
execute_process(COMMAND ${CPACK_NUMBER_SWAP_STRIP} --remove-section=.comment
    --remove-section=.note ${executable}
    COMMAND_ERROR_IS_FATAL ANY)

# Modes as Debian Policy gives them, not as the builder's umask left them:
# the executable and directories 0755, everything else 0644.
file(GLOB_RECURSE staged LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)
foreach(path IN LISTS staged ITEMS ${CPACK_TEMPORARY_DIRECTORY})
    if(IS_DIRECTORY ${path} OR path STREQUAL executable)
        file(CHMOD ${path} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
            GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    else()
        file(CHMOD ${path} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
endforeach()
