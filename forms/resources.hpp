// Registers the windows' embedded pictures. The library is static, so its
// resources are linked in but not registered until this runs; both window
// constructors call it before they build their controls. Repeated calls are
// harmless.
#pragma once

void InitFormsResources();
