// Anchor so the game library exists before its first subsystem lands.
