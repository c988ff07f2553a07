#pragma once
// Makes what the saves' databases commit last beyond the program. On a desktop the operating
// system does that for every synced file; in a browser files live in memory until they are
// copied to the page's persistent storage, so there every sync SQLite makes at a commit is
// followed by that copy.
namespace engine {

class DurableFiles {
  public:
    // Once, before any database is opened.
    static void Install();
};

}  // namespace engine
