# Run by CPack on the staged files before it packs them: every folder is
# rwxr-xr-x, as Debian wants, whatever umask the folders were made under.
file(CHMOD_RECURSE "${CPACK_TEMPORARY_DIRECTORY}"
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
