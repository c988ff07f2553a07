#pragma once
// The game's version and the commit it was built from (written by the build; see
// cmake/write_build_info.cmake), for `tollberry --version` and bug reports.
struct BuildInfo {
    static const char* Version();
    static const char* Commit();
};
