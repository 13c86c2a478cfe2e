// The object views the drafting commands draw 3D objects with (a paste of 3D objects
// into a drawing): the camera's view of the objects with their position callouts.
#pragma once

#include <memory>

class IObjectViewProvider;

// What the program's composition installs in every command engine it makes.
std::shared_ptr<IObjectViewProvider> MakeObjectViewProvider();
