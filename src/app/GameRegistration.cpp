// Anchors the game library: the game's components register themselves from their own files.
namespace snap {
void linkGameComponents() {}
}  // namespace snap
