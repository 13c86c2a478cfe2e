// Registration of the furniture model's scene classes.
#pragma once

// Registers the kernel's classes (Register3DClasses) and then the furniture model's, in
// the order the documents rely on; runs once, later calls do nothing. Call it before
// any document is read or any worker starts.
void RegisterFurnitureClasses();
