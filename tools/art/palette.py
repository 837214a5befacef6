"""The game's palette (see assets/STYLE.md). Every sprite takes its colours from here."""

OUTLINE = "#1a1426"
NIGHT_0 = "#141831"   # deepest sky
NIGHT_1 = "#232946"   # corridor stone, panel back
NIGHT_2 = "#2e3566"
NIGHT_3 = "#454f8f"
MOON = "#f4e9c8"      # moonlight cream, UI paper
MOON_D = "#d8c8a0"
LAMP = "#ffd66b"      # warm lamp light, coins
LAMP_D = "#f0a830"
ORANGE = "#ff9a3c"
RED = "#e8505b"
RED_D = "#a8303f"
PINK = "#ff8fb1"
MINT = "#7fe0a0"
GREEN = "#4cbf6b"
GREEN_D = "#2f8048"
TEAL = "#3cc4b4"
ICE = "#7fd6ff"
ICE_D = "#3d8fd9"
BLUE = "#4f7ef0"
PURPLE = "#8d6cd9"
PURPLE_L = "#b89cf0"
WOOD = "#a86d45"
WOOD_L = "#c98f5e"
WOOD_D = "#6e4228"
STONE = "#6b7196"
STONE_L = "#9aa0c2"
IRON = "#7d8699"
GOLD = "#ffc83d"
GOLD_L = "#ffe89a"
GOLD_D = "#c88a12"
SKIN = "#ffd2b0"
SKIN_D = "#f0a888"
WHITE = "#ffffff"

# Level tiers: every building's material climbs this ladder as it is upgraded.
# (body, light, dark, accent)
TIERS = [
    ("#a86d45", "#c98f5e", "#6e4228", "#e8c48a"),   # 0 wood
    ("#7d8699", "#aab2c4", "#4c5366", "#d8dde8"),   # 1 iron
    ("#3cc4b4", "#8ae8d8", "#1f7f78", "#d0fff4"),   # 2 jade
    ("#4f7ef0", "#96b4ff", "#2c4aa8", "#d6e2ff"),   # 3 royal blue
    ("#ffc83d", "#ffe89a", "#c88a12", "#fff6d0"),   # 4 gold
    ("#a070ef", "#d2b6ff", "#5e3aa8", "#f0e4ff"),   # 5 amethyst
]
