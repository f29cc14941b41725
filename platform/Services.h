// The set of outside services the app reaches, handed to components by the host that creates the world.
#pragma once
