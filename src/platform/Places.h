#pragma once

#include <QString>

namespace moravel::platform {

// The folder where the user's own data of Moravel is kept: ~/.local/share/moravel on Linux
// (XDG_DATA_HOME), %LOCALAPPDATA%\Moravel on Windows. Not made here.
QString userDataFolder();

// The kind of network file system a folder is on ("NFS", "SMB/CIFS", "FUSE", "a network drive"),
// empty for a local one (and where the system cannot tell).
QString networkFileSystem(const QString& folder);

// The name of the account the program runs as, as the system keeps it (not from the environment):
// empty where it cannot tell, and on Windows, whose USERNAME is always set.
QString accountName();

} // namespace moravel::platform
