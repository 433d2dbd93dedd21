// Installs the export, import and merge windows for the form manager to open.
#pragma once

// Installs the export, import and merge windows as the ones the form manager opens; the other
// installed windows stay.
void InstallTaskWindowMakers();
