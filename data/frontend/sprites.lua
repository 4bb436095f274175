-- Front-end sprites: every entry names a rectangle of a texture of
-- "frontend\textures.big" ("uv" in pixels {left, top, right, bottom}; without
-- it the whole texture), with an optional hotspot, frame grid
-- {count, second, per row}, colour {r, g, b, a} and mirroring.
sprites = {
  RightArrow = { texture = "fe_sheet", uv = { 0, 0, 8, 8 }, frames = { 2, 1, 2 }, highlightspr = "RightArrowHighlight" },
  LeftArrow = { texture = "fe_sheet", uv = { 0, 0, 8, 8 }, frames = { 2, 1, 2 }, xmirror = true,
                highlightspr = "LeftArrowHighlight" },
  RightArrowHighlight = { texture = "fe_sheet", uv = { 8, 0, 16, 8 } },
  LeftArrowHighlight = { texture = "fe_sheet", uv = { 8, 0, 16, 8 }, xmirror = true },
  UpArrow = { texture = "fe_sheet", uv = { 16, 0, 24, 8 }, frames = { 2, 1, 2 }, highlightspr = "UpArrowHighlight" },
  DownArrow = { texture = "fe_sheet", uv = { 16, 0, 24, 8 }, frames = { 2, 1, 2 }, ymirror = true,
                highlightspr = "DownArrowHighlight" },
  UpArrowHighlight = { texture = "fe_sheet", uv = { 24, 0, 32, 8 } },
  DownArrowHighlight = { texture = "fe_sheet", uv = { 24, 0, 32, 8 }, ymirror = true },
  Star = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, hotspot = { 4, 4 } },
  Purple_Star = { texture = "fe_icons", uv = { 96, 16, 104, 24 }, hotspot = { 4, 4 } },
  Red_Star = { texture = "fe_icons", uv = { 104, 16, 112, 24 }, hotspot = { 4, 4 } },
  Orange_Star = { texture = "fe_icons", uv = { 112, 16, 120, 24 }, hotspot = { 4, 4 } },
  Yellow_Star = { texture = "fe_icons", uv = { 120, 16, 128, 24 }, hotspot = { 4, 4 } },
  Tick = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  Cross = { texture = "fe_sheet", uv = { 16, 8, 24, 16 } },
  Rep_R = { texture = "fe_sheet", uv = { 24, 8, 32, 16 } },
  OptionButton_Normal = { texture = "fe_sheet", uv = { 0, 16, 8, 24 }, highlightspr = "OptionButton_Selected" },
  OptionButton_Selected = { texture = "fe_sheet", uv = { 8, 16, 16, 24 } },
  OptionButton_Pressed = { texture = "fe_sheet", uv = { 16, 16, 24, 24 } },
  OptionButton_Disabled = { texture = "fe_sheet", uv = { 24, 16, 32, 24 } },
  Square_Box = { texture = "fe_sheet", uv = { 0, 16, 8, 24 } },
  Button_Overlay = { texture = "fe_sheet", uv = { 24, 24, 32, 32 }, colour = { 1, 1, 1, 0.25 } },
  Button_Overlay_Bright = { texture = "fe_sheet", uv = { 24, 24, 32, 32 }, colour = { 1, 1, 1, 0.5 } },
  HeadingBG_Overlay = { texture = "fe_sheet", uv = { 24, 24, 32, 32 }, colour = { 1, 1, 1, 0.3 } },
  ToolTip_Left = { texture = "fe_sheet", uv = { 0, 24, 8, 32 } },
  ToolTip_Middle = { texture = "fe_sheet", uv = { 8, 24, 16, 32 } },
  ToolTip_Right = { texture = "fe_sheet", uv = { 16, 24, 24, 32 } },
  ToolTip_Back = { texture = "fe_sheet", uv = { 0, 0, 8, 8 }, xmirror = true },
  ToolTip_Select = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  -- The footer bar's parts: plain, and lit for the focused button.
  TT_Left = { texture = "fe_sheet", uv = { 0, 24, 8, 32 } },
  TT_Mid = { texture = "fe_sheet", uv = { 8, 24, 16, 32 } },
  TT_Right = { texture = "fe_sheet", uv = { 16, 24, 24, 32 } },
  TT_Left_Hi = { texture = "fe_icons", uv = { 96, 32, 104, 40 } },
  TT_Mid_Hi = { texture = "fe_icons", uv = { 104, 32, 112, 40 } },
  TT_Right_Hi = { texture = "fe_icons", uv = { 112, 32, 120, 40 } },
  -- The controller keys' icons in the tooltip line.
  Key_Back = { texture = "fe_icons", uv = { 96, 24, 104, 32 } },
  Key_Select = { texture = "fe_icons", uv = { 104, 24, 112, 32 } },
  Key_F1 = { texture = "fe_icons", uv = { 112, 24, 120, 32 } },
  Key_F2 = { texture = "fe_icons", uv = { 120, 24, 128, 32 } },
  -- The focus frame: a ring drawn edge-stretched round the focused button,
  -- clear inside so the button's text keeps its own backdrop.
  Highlighter = { texture = "fe_icons", uv = { 96, 48, 112, 64 }, hotspot = { 3, 3 } },
  -- The focused button's face: a dark block that the button's colour tints,
  -- so its text stands out against the frame and the other buttons.
  Button_Focus = { texture = "fe_icons", uv = { 116, 52, 124, 60 } },
  White = { texture = "fe_sheet", uv = { 24, 24, 32, 32 } },
  -- The padlock beside an editor's choice that is not unlocked yet
  -- (a placeholder on the sheet).
  smlPadlock = { texture = "fe_sheet", uv = { 16, 8, 24, 16 } },
  -- The competition screens' reward pictures (placeholders on the sheet):
  -- a frame pair per reward kind (the second for a won reward), the
  -- upgrade stars by count, the trophies by competition.
  Unlocks = { texture = "fe_sheet", uv = { 0, 0, 8, 8 }, frames = { 12, 1, 4 } },
  UpgradeStars = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, frames = { 10, 1, 4 } },
  UpgradeStarsBig = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, frames = { 10, 1, 4 } },
  Trophies = { texture = "fe_sheet", uv = { 8, 8, 16, 16 }, frames = { 5, 1, 3 } },
  DIYCupBig = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  -- The big trophies of the end-of-competition screen, one per competition
  -- (placeholders on the sheet).
  CopaAmBig = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  CupAfrNat = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  CopaConcaca = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  CupAsiCup = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  EuroChamp = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  WorldCup = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  EuroClg = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  EuroUefa = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  TurfoLea = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  TurfoSup = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  EngPrem = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  EngChamp = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  EngCup = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  EngLeague = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  EngSuper = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  FraLi1 = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  FraLi2 = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  FraCup = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  FraLeague = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  GerBund1 = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  GerBund2 = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  GerCup = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  GerLeague = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  GerDasUber = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  HolEE1 = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  HolEE2 = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  HolDutch = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  HolLeague = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  ItaSeriaA = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  ItaSeriaB = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  ItaCup = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  ItaLeague = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  ItaSuper = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  PorLigra = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  PorSuper = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  PorCup = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  PorLeague = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  ScoPrem = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  ScoDiv1 = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  ScoCup = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  ScoLeague = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  SpaPrim = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  SpaSegunda = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  SpaCup = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  SpaLeague = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  SpaSuper = { texture = "fe_sheet", uv = { 8, 8, 16, 16 } },
  -- Kit shirts, one frame per kit style; palette entries 10 and 14 take the
  -- team's colours, so each team has a texture of its own.
  KitsAnim = { texture = "kits_home", uv = { 0, 16, 16, 32 }, frames = { 32, 1, 8 } },
  KitsAnim1 = { texture = "kits_away", uv = { 0, 16, 16, 32 }, frames = { 32, 1, 8 } },
  PC_Keys = { texture = "fe_icons", uv = { 0, 0, 48, 24 } },
  PC_ContPad = { texture = "fe_icons", uv = { 48, 0, 96, 24 } },
  LittleMan = { texture = "fe_icons", uv = { 96, 0, 104, 16 }, hotspot = { 0, 8 } },
  FullTime = { texture = "fe_icons", uv = { 0, 32, 16, 48 } },
  ExtraTime = { texture = "fe_icons", uv = { 16, 32, 32, 48 } },
  FullTimeBig = { texture = "fe_icons", uv = { 0, 64, 48, 112 } },
  ExtraTimeBig = { texture = "fe_icons", uv = { 48, 64, 96, 112 } },
  -- The match statistics' pictures, one per side of each bar.
  MSFootballL = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, colour = { 1, 1, 1, 1 } },
  MSFootballR = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, colour = { 1, 1, 1, 1 } },
  MSShotsAttemptedL = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, colour = { 0.95, 0.85, 0.3, 1 } },
  MSShotsAttemptedR = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, colour = { 0.95, 0.85, 0.3, 1 } },
  MSShotsOnTargL = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, colour = { 1, 0.6, 0.2, 1 } },
  MSShotsOnTargR = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, colour = { 1, 0.6, 0.2, 1 } },
  MSCornerFlagL = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, colour = { 1, 0.3, 0.3, 1 } },
  MSCornerFlagR = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, colour = { 1, 0.3, 0.3, 1 } },
  MSOffsideFlagL = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, colour = { 1, 0.9, 0.2, 1 } },
  MSOffsideFlagR = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, colour = { 1, 0.9, 0.2, 1 } },
  MSWhistleL = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, colour = { 0.8, 0.8, 0.85, 1 } },
  MSWhistleR = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, colour = { 0.8, 0.8, 0.85, 1 } },
  MSYellowCardL = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, colour = { 1, 0.85, 0.1, 1 } },
  MSYellowCardR = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, colour = { 1, 0.85, 0.1, 1 } },
  MSRedCardL = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, colour = { 0.9, 0.1, 0.1, 1 } },
  MSRedCardR = { texture = "fe_sheet", uv = { 0, 8, 8, 16 }, colour = { 0.9, 0.1, 0.1, 1 } },
}

-- The tooltip line's key icons: key name, sprite name, in pairs.
ToolTipSprites = { "BACK", "Key_Back", "SELECT", "Key_Select", "F1", "Key_F1", "F2", "Key_F2",
                   "PADLR", "LeftArrow", "PADUD", "UpArrow" }

-- The split-list screens' star column and list background width.
SplitListStarColumn = 420
SplitListBGwidth = 560

-- The menu sections' colours {r, g, b, a}.
MENUCOLOUR_FRIENDLY = { 0.10, 0.45, 0.85, 1 }
MENUCOLOUR_FRIENDLY_1 = { 0.07, 0.32, 0.59, 1 }
MENUCOLOUR_FRIENDLY_2 = { 0.05, 0.20, 0.38, 1 }
MENUCOLOUR_FRIENDLY_3 = { 0.02, 0.09, 0.17, 1 }
MENUCOLOUR_PRESETCOMP = { 0.80, 0.20, 0.20, 1 }
MENUCOLOUR_PRESETCOMP_1 = { 0.56, 0.14, 0.14, 1 }
MENUCOLOUR_PRESETCOMP_2 = { 0.36, 0.09, 0.09, 1 }
MENUCOLOUR_PRESETCOMP_3 = { 0.16, 0.04, 0.04, 1 }
MENUCOLOUR_DIYCOMP = { 0.20, 0.70, 0.30, 1 }
MENUCOLOUR_DIYCOMP_1 = { 0.14, 0.49, 0.21, 1 }
MENUCOLOUR_DIYCOMP_2 = { 0.09, 0.32, 0.14, 1 }
MENUCOLOUR_DIYCOMP_3 = { 0.04, 0.14, 0.06, 1 }
MENUCOLOUR_OPTIONS = { 0.55, 0.55, 0.60, 1 }
MENUCOLOUR_OPTIONS_1 = { 0.39, 0.39, 0.42, 1 }
MENUCOLOUR_OPTIONS_2 = { 0.25, 0.25, 0.27, 1 }
MENUCOLOUR_OPTIONS_3 = { 0.11, 0.11, 0.12, 1 }
MENUCOLOUR_NAMEEDITOR = { 0.85, 0.60, 0.10, 1 }
MENUCOLOUR_NAMEEDITOR_1 = { 0.59, 0.42, 0.07, 1 }
MENUCOLOUR_NAMEEDITOR_2 = { 0.38, 0.27, 0.05, 1 }
MENUCOLOUR_NAMEEDITOR_3 = { 0.17, 0.12, 0.02, 1 }
MENUCOLOUR_LOADSAVE = { 0.40, 0.30, 0.70, 1 }
MENUCOLOUR_LOADSAVE_1 = { 0.28, 0.21, 0.49, 1 }
MENUCOLOUR_LOADSAVE_2 = { 0.18, 0.14, 0.32, 1 }
MENUCOLOUR_LOADSAVE_3 = { 0.08, 0.06, 0.14, 1 }
MENUCOLOUR_CUSTOMCAREER = { 0.10, 0.65, 0.65, 1 }
MENUCOLOUR_CUSTOMCAREER_1 = { 0.07, 0.45, 0.45, 1 }
MENUCOLOUR_CUSTOMCAREER_2 = { 0.05, 0.29, 0.29, 1 }
MENUCOLOUR_CUSTOMCAREER_3 = { 0.02, 0.13, 0.13, 1 }
MENUCOLOUR_EXTRAS = { 0.75, 0.35, 0.60, 1 }
MENUCOLOUR_EXTRAS_1 = { 0.52, 0.24, 0.42, 1 }
MENUCOLOUR_EXTRAS_2 = { 0.34, 0.16, 0.27, 1 }
MENUCOLOUR_EXTRAS_3 = { 0.15, 0.07, 0.12, 1 }
