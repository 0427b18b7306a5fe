#pragma once

namespace game {

// "Gallery": a developer scene showing every interface control and drawing feature, animated
// and clickable, for checking the toolkit by eye (`neon-volley --scene Gallery`).
void RegisterGalleryScene();

}  // namespace game
