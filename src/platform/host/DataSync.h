#pragma once
// Makes the data folder's latest writes durable on the host. A desktop's file system
// already is (SQLite syncs its commits), so there it does nothing. In a browser the data
// folder lives in memory and is copied to the page's IndexedDB storage: after every
// commit, and when the page is hidden, so that a closed tab loses nothing.

namespace cg::platform::host {

/// Asks for the data folder to be copied to durable storage (returns at once; in a
/// browser the copy finishes in the background, and requests made meanwhile are merged
/// into one more copy after it).
void syncDataFolder();

}  // namespace cg::platform::host
