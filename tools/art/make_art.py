#!/usr/bin/env python3
"""Writes all of the game's own art under assets/: meshes, HUD and menu
sprites, textures, the sky and the desktop icon. Standard library only; run
it after changing any of the generators:  python3 tools/art/make_art.py"""
import make_icon
import make_menu_sprites
import make_meshes
import make_sprites
import make_textures

if __name__ == "__main__":
    make_meshes.main()
    make_sprites.main()
    make_menu_sprites.main()
    make_textures.main()
    make_icon.main()
