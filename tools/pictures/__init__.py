"""Drawing code for the game's pictures; run ../make_pictures.py."""
