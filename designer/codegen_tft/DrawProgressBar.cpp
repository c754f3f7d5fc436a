/*
 * Emits the Pascal routines that draw a progress bar in full and that later repaint just the part
 * that changed. UpdatePBPosition turns the old and new positions into percentages and then into
 * screen columns, has Update_Sector fill or clear the strip between them, restores the bar under
 * the caption and writes the caption again. DrawProgressBar paints everything and uses the same
 * percentage, gradient and caption helpers, so the helpers must be emitted ahead of it.
 * Prev_Position links the two ways: each stores the position it has shown, and the next update
 * starts from there.
 */
#include "designer/codegen_tft/DrawProgressBar.h"

#include <string>

namespace vel::designer {

namespace {

// The emitted function mixes two 16-bit colours in proportion to distance within range. It splits
// both into red, green and blue, interpolates each channel by itself and packs the result again.
void AddGradientFunction(TStringList& lines, const TDrawNames& names) {
  lines.Add("");
  lines.Add("function GetColorFromGradientRange(start_color, end_color,");
  lines.Add("                                   distance, range : word) : word ;");
  lines.Add("var");
  lines.Add("  red_start,   red_end,   red_current,");
  lines.Add("  green_start, green_end, green_current,");
  lines.Add("  blue_start,  blue_end,  blue_current : byte;");
  lines.Add("begin");
  // The two ends return the given colours unchanged, without a trip through the separate channels.
  // A distance of 0 also leaves before any division, even when range is 0 as well.
  lines.Add("  if (distance = 0) then");
  lines.Add("    begin");
  lines.Add("      result := start_color;");
  lines.Add("      Exit;");
  lines.Add("    end");
  lines.Add("  else if (distance = range) then");
  lines.Add("    begin");
  lines.Add("      result := end_color;");
  lines.Add("      Exit;");
  lines.Add("    end");
  lines.Add("  else");
  lines.Add("    begin");
  lines.Add("      " + names.P + "Color16bitToRGB(start_color, @red_start, @green_start, @blue_start);");
  lines.Add("      " + names.P + "Color16bitToRGB(end_color,   @red_end,   @green_end,   @blue_end);");
  // The cast to longint lets the difference go negative when the end channel is the smaller one.
  // From 200 down to 100, at distance 25 of 100, the step is 25 * -100 div 100 = -25, which gives
  // 175.
  lines.Add("      red_current   := red_start   + distance * (longint(red_end)   - red_start)   div range;");
  lines.Add("      green_current := green_start + distance * (longint(green_end) - green_start) div range;");
  lines.Add("      blue_current  := blue_start  + distance * (longint(blue_end)  - blue_start)  div range;");
  lines.Add("      result := " + names.P + "RGBToColor16bit(red_current, green_current, blue_current);");
  lines.Add("    end;");
  lines.Add("end;");
}

// The percentage of a position: 0 for an empty range, the position held inside Min..Max, counted
// in dword.
void AddPercentageFunction(TStringList& lines) {
  lines.Add("");
  lines.Add("function GetPBPercentage(AProgressBar : ^TProgressBar; APosition : word) : word;");
  lines.Add("begin");
  // This test comes first because it protects the formula below: past it, Max is above Min and
  // APosition is above Min, so the unsigned subtractions cannot wrap and the divisor is not 0.
  lines.Add("  if ((AProgressBar^.Max <= AProgressBar^.Min) or (APosition <= AProgressBar^.Min)) then");
  lines.Add("    result := 0");
  lines.Add("  else if (APosition >= AProgressBar^.Max) then");
  lines.Add("    result := 100");
  lines.Add("  else");
  // With Min 20, Max 60 and position 30 this is 10 * 100 div 40 = 25. The dword is needed because
  // a distance of 656 times 100 is already 65600, more than a word holds. The division rounds
  // down, so 1 of 3 gives 33.
  lines.Add(
      "    result := dword(APosition - AProgressBar^.Min) * 100 div (AProgressBar^.Max - "
      "AProgressBar^.Min);");
  lines.Add("end;");
}

// The caption's size at 6 blanks.
void AddBarCaptionMeasure(TStringList& lines, const TDrawNames& names) {
  // The position passed is only the bar's corner: the callers use the size and work out the
  // centred place themselves.
  AddCaptionMeasure(lines, names, 6, "", "AProgressBar^.Caption", "AProgressBar^.Left", "AProgressBar^.Top");
}

void AddBarFont(TStringList& lines, const TDrawNames& names) {
  // Has to be emitted before the measuring call, since a text's size is taken in the current font.
  lines.Add("      " + names.F + "(AProgressBar^.FontName, AProgressBar^.Font_Color, FO_HORIZONTAL" +
            names.S + ");");
}

void AddInternalLocals(TStringList& lines, const TDrawNames& names) {
  // There is no var keyword here, unlike in AddInternalCaptionVars, because the callers have
  // already opened their var section.
  if (names.Internal) lines.Add("  caption_length, caption_height : word;");
}

// The emitted procedure rebuilds the caption from the position and writes it in the middle of the
// bar. locPosition is a percentage from 0 to 100, not the bar's Position.
void AddUpdatePercentage(TStringList& lines, const TDrawNames& names) {
  lines.Add("");
  lines.Add("procedure Update_Percentage(AProgressBar : ^TProgressBar; locPosition : word);");
  lines.Add("var");
  lines.Add("  tmpStr : string[8];");
  AddInternalLocals(lines, names);
  lines.Add("begin");
  lines.Add("  // Clear caption first");
  // With Show_Position at 0 the procedure does nothing, so callers may call it without testing
  // that themselves.
  lines.Add("  if (AProgressBar^.Show_Position <> 0) then");
  lines.Add("    begin");
  lines.Add("      if (AProgressBar^.Show_Percentage <> 0) then");
  lines.Add("        begin");
  // WordToStr pads the number with blanks on the left. Without Ltrim they would stay in the
  // caption and push the visible digits off centre.
  lines.Add("          WordToStr(locPosition , tmpStr);");
  lines.Add("          Ltrim(tmpStr);");
  lines.Add("          strcpy(AProgressBar^.Caption, tmpStr);");
  lines.Add("          strcat(AProgressBar^.Caption, '%');");
  lines.Add("        end");
  lines.Add("      else");
  lines.Add("        begin");
  // Without the percent form the raw Position is shown, so the caption's buffer must hold up to
  // five digits and the terminator.
  lines.Add("          WordToStr(AProgressBar^.Position , tmpStr);");
  lines.Add("          Ltrim(tmpStr);");
  lines.Add("          strcpy(AProgressBar^.Caption, tmpStr);");
  lines.Add("        end;");
  AddBarFont(lines, names);
  // The measurement follows the copy into Caption because the new text may be wider than the old
  // one, as when 9% becomes 10%.
  AddBarCaptionMeasure(lines, names);
  lines.Add("      " + names.P +
            "Write_Text(AProgressBar^.Caption, AProgressBar^.Left + (AProgressBar^.Width - " + names.CL +
            ") div 2, AProgressBar^.Top + (AProgressBar^.Height - " + names.CH + ") div 2);");
  lines.Add("    end;");
  lines.Add("end;");
}

// The emitted procedure repaints one vertical strip of the bar. AStartPos and AEndPos are screen
// columns, not percentages, with the start not beyond the end; ASectorAction chooses between the
// fill colours and the background.
void AddUpdateSector(TStringList& lines, const TDrawNames& names) {
  const std::string& p = names.P;
  lines.Add("");
  lines.Add(
      "procedure Update_Sector(AProgressBar : ^TProgressBar; AStartPos, AEndPos : word; ASectorAction : "
      "byte);");
  lines.Add("var");
  lines.Add("  tmpWidth, tmpRound, cnt, startcolor, endcolor, locPosition : word;");
  lines.Add("  move_offset : byte;");
  lines.Add("begin");
  lines.Add("  // Update sector range is 0, nothing to update");
  lines.Add("  if (AStartPos = AEndPos) then");
  lines.Add("    Exit;");
  lines.Add("");
  lines.Add("  // Counting in corner radius offset, if any");
  // A start on the frame is moved inside it. With Left 10 a square bar starts at 11, and a rounded
  // one with radius 5 starts at 15, clear of the corner's curve.
  lines.Add("  if (AStartPos <= AProgressBar^.Left) then");
  lines.Add("    begin");
  lines.Add("      if (AProgressBar^.Rounded <> 0) then");
  lines.Add("        AStartPos := AProgressBar^.Left + AProgressBar^.Corner_Radius");
  lines.Add("      else");
  lines.Add("        AStartPos := AProgressBar^.Left + 1;");
  lines.Add("    end;");
  lines.Add("  // Counting in corner radius offset, if any");
  lines.Add("  if (AEndPos >= AProgressBar^.Left + AProgressBar^.Width) then");
  lines.Add("    begin");
  lines.Add("      if (AProgressBar^.Rounded <> 0) then");
  lines.Add("        AEndPos := AProgressBar^.Left + AProgressBar^.Width - (AProgressBar^.Corner_Radius*2)");
  lines.Add("      else");
  lines.Add("        AEndPos := AProgressBar^.Left + AProgressBar^.Width - 1;");
  lines.Add("    end;");
  lines.Add("");
  lines.Add("  if (AProgressBar^.Rounded <> 0) then");
  lines.Add("    begin");
  // tmpRound and tmpWidth describe the area that can be filled, and gradient and hatching are both
  // counted from it. Width 100 with radius 5 gives 5 and 90; a square bar gives 0 and 100.
  lines.Add("      tmpRound := AProgressBar^.Corner_Radius;");
  lines.Add("      tmpWidth := AProgressBar^.Width - AProgressBar^.Corner_Radius * 2;");
  lines.Add("    end");
  lines.Add("  else");
  lines.Add("    begin");
  lines.Add("      tmpRound := 0;");
  lines.Add("      tmpWidth := AProgressBar^.Width;");
  lines.Add("    end;");
  lines.Add("");
  lines.Add(
      "  // If gradient progression is horizontal, calculate the correct start and end color values for "
      "sector");
  // A pen of width 0 draws the strip without a frame, which would otherwise show as a line at each
  // joint between strips.
  lines.Add("  " + p + "Set_Pen(0, 0);");
  lines.Add("  if (ASectorAction = _pbsFillSector) then");
  lines.Add("    begin");
  // When the colour runs along the bar, a strip may show only its own slice of the gradient.
  // Passing the full range would repeat the whole gradient inside each strip.
  lines.Add("      if ((AProgressBar^.Gradient <> 0) and (AProgressBar^.Gradient_Orientation <> 0)) then");
  lines.Add("        begin");
  // The colours of the strip's ends, interpolated over their place inside the fill area.
  lines.Add(
      "          startcolor := GetColorFromGradientRange(AProgressBar^.Gradient_Start_Color, "
      "AProgressBar^.Gradient_End_Color, AStartPos - AProgressBar^.Left - tmpRound, tmpWidth);");
  lines.Add(
      "          endcolor   := GetColorFromGradientRange(AProgressBar^.Gradient_Start_Color, "
      "AProgressBar^.Gradient_End_Color, AEndPos - AProgressBar^.Left - tmpRound, tmpWidth);");
  lines.Add("          " + p +
            "Set_Brush(AProgressBar^.Transparent, AProgressBar^.Color, AProgressBar^.Gradient, "
            "AProgressBar^.Gradient_Orientation, startcolor, endcolor);");
  lines.Add("        end");
  lines.Add("      else");
  // In the other cases the strip needs no slice of its own: the colour does not change along the
  // bar, so the bar's full pair of colours is passed.
  lines.Add("        " + p +
            "Set_Brush(AProgressBar^.Transparent, AProgressBar^.Color, AProgressBar^.Gradient, "
            "AProgressBar^.Gradient_Orientation, AProgressBar^.Gradient_Start_Color, "
            "AProgressBar^.Gradient_End_Color);");
  lines.Add("    end");
  lines.Add("  else");
  lines.Add("    begin");
  lines.Add("      " + p + "Set_Brush(AProgressBar^.Transparent, AProgressBar^.Background_Color, 0,0,0,0);");
  lines.Add("      Inc(AEndPos);");
  lines.Add("    end;");
  lines.Add("  " + p +
            "Rectangle(AStartPos, AProgressBar^.Top + 1, AEndPos, AProgressBar^.Top + 1 + "
            "AProgressBar^.Height - 1);");
  lines.Add("");
  lines.Add("  // Draw not smoothed position rect");
  // Filling has just painted over the gaps of a bar that is not smooth, so they are drawn again in
  // the background colour. A cleared strip has that colour already and is skipped.
  lines.Add("  if ((AProgressBar^.Smooth = 0) and (ASectorAction = _pbsFillSector)) then");
  lines.Add("    begin");
  // Ten columns of fill and three of gap make a period of 13. DrawProgressBar uses the same
  // numbers, and the two must stay equal or the gaps of a partial update would not meet those of
  // the full draw.
  lines.Add("      move_offset := 10;");
  lines.Add("      " + p + "Set_Pen(AProgressBar^.Pen_Color, AProgressBar^.Pen_Width);");
  lines.Add("      " + p + "Set_Brush(AProgressBar^.Transparent, AProgressBar^.Background_Color, 0,0,0,0);");
  lines.Add("      locPosition := AStartPos;");
  lines.Add("      while (locPosition < AEndPos) do");
  lines.Add("        begin");
  // A gap ends at each multiple of 13 from the start of the fill area: with Left 10 and no radius
  // at 23, 36 and 49. The second condition keeps a gap from being drawn at the very start, where
  // the remainder is also 0.
  lines.Add(
      "          if (((locPosition - AProgressBar^.Left - tmpRound)mod(move_offset + 3) = 0) and "
      "(locPosition - 3 > "
      "AProgressBar^.Left + tmpRound)) then");
  lines.Add("            begin");
  // A gap that comes close to the right end of the fill area is extended or cut to end exactly
  // there.
  lines.Add("              if (locPosition + 3 >= AProgressBar^.Left + tmpWidth + tmpRound) then");
  lines.Add("                " + p +
            "Rectangle(locPosition - 3, AProgressBar^.Top, AProgressBar^.Left + tmpWidth + tmpRound, "
            "AProgressBar^.Top "
            "+ AProgressBar^.Height)");
  lines.Add("              else");
  lines.Add("                " + p +
            "Rectangle(locPosition - 3, AProgressBar^.Top, locPosition, AProgressBar^.Top + "
            "AProgressBar^.Height);");
  // Once on the pattern the loop moves by whole periods; until then it advances column by column,
  // as a strip can begin anywhere within a period.
  lines.Add("              locPosition := locPosition + move_offset + 3;");
  lines.Add("            end");
  lines.Add("          else");
  lines.Add("          Inc(locPosition);");
  lines.Add("        end;");
  lines.Add("    end;");
  lines.Add("end;");
}

// The emitted procedure is what moves the bar after its Position has changed. It works in three
// steps: repaint the strip between old and new position, restore the bar beneath the old caption,
// write the new caption.
void AddUpdatePosition(TStringList& lines, const TDrawNames& names) {
  const std::string& cl = names.CL;
  lines.Add("");
  lines.Add("procedure UpdatePBPosition(AProgressBar : ^TProgressBar);");
  lines.Add("var");
  lines.Add("  sector_action : byte;");
  lines.Add("  locPosition : dword;");
  lines.Add("  _temp, _tempII, locStartPos, locEndPos : word;");
  AddInternalLocals(lines, names);
  lines.Add("begin");
  lines.Add("  // Previous current position are the same, nothing to update");
  lines.Add("  if (AProgressBar^.Prev_Position = AProgressBar^.Position) then");
  lines.Add("    Exit;");
  lines.Add("");
  // This percentage is kept for the caption at the end, while locEndPos begins with the same value
  // and is then converted to a column.
  lines.Add("  locPosition := GetPBPercentage(AProgressBar, AProgressBar^.Position);");
  // For an invisible bar Prev_Position is left alone too, so the change is still noticed by a call
  // made once the bar is visible.
  lines.Add("  if (AProgressBar^.Visible <> 0) then");
  lines.Add("    begin");
  lines.Add("      // Calculate start and end position of update sector");
  lines.Add("      locEndPos := locPosition;");
  lines.Add("      locStartPos := GetPBPercentage(AProgressBar, AProgressBar^.Prev_Position);");
  lines.Add("      if (AProgressBar^.Rounded <> 0) then");
  lines.Add("        begin");
  // _temp and _tempII are here the width and left edge of the area the percentages are spread
  // over. A square bar leaves out one column on each side: Left 10 and Width 102 give 100 and 11.
  lines.Add("          _temp := AProgressBar^.Width - (AProgressBar^.Corner_Radius * 2);");
  lines.Add("          _tempII := AProgressBar^.Left + AProgressBar^.Corner_Radius;");
  lines.Add("        end");
  lines.Add("      else");
  lines.Add("        begin");
  lines.Add("          _temp := (AProgressBar^.Width - 2);");
  lines.Add("          _tempII := AProgressBar^.Left + 1;");
  lines.Add("        end;");
  // With that width and edge, 40 percent lands on column 11 + 40 * 100 div 100 = 51.
  lines.Add("      locStartPos := _tempII + locStartPos * _temp div 100;");
  lines.Add("      locEndPos   := _tempII + locEndPos * _temp div 100;");
  lines.Add("      // We are incrementing position, fill sector");
  lines.Add("      if (locStartPos < locEndPos) then");
  lines.Add("        sector_action := _pbsFillSector");
  // The ends are exchanged because Update_Sector expects the smaller column first. Two positions
  // with the same percentage, such as 1 and 2 in a range of 0 to 1000, also come here; their strip
  // is empty and Update_Sector leaves at once.
  lines.Add("      else      // We are decrementing position, clearing sector");
  lines.Add("        begin");
  lines.Add("          sector_action := _pbsClearSector;");
  lines.Add("          _temp := locStartPos;");
  lines.Add("          locStartPos := locEndPos;");
  lines.Add("          locEndPos := _temp;");
  lines.Add("        end;");
  lines.Add("      Update_Sector(AProgressBar, locStartPos, locEndPos, sector_action);");
  lines.Add("");
  lines.Add("      if (AProgressBar^.Show_Position = 0) then");
  lines.Add("        begin");
  // This early way out must store the position as well, or the next update would start from an
  // outdated column.
  lines.Add("          AProgressBar^.Prev_Position := AProgressBar^.Position;");
  lines.Add("          Exit;");
  lines.Add("        end;");
  lines.Add("");
  lines.Add("      // Calculate update sector range around percentage text");
  AddBarFont(lines, names);
  // Caption still holds the old text at this point, since Update_Percentage replaces it later.
  // What is measured is therefore the area the old text covers and that has to be restored.
  AddBarCaptionMeasure(lines, names);
  // The limit keeps Width minus the caption's length from going below 0, which would wrap in
  // unsigned arithmetic.
  lines.Add("      if (" + cl + " >  AProgressBar^.Width) then");
  lines.Add("        " + cl + " := AProgressBar^.Width;");
  // Both temporaries are reused and now hold the caption's left and right columns. Left 10, Width
  // 100 and a caption 20 long give 50 and 70.
  lines.Add("      _temp   := AProgressBar^.Left + (AProgressBar^.Width - " + cl + ") div 2;");
  lines.Add("      _tempII := AProgressBar^.Left + (AProgressBar^.Width - " + cl + ") div 2 + " + cl + ";");
  lines.Add("");
  lines.Add("      // Cover sectors overlapping possibilities");
  // The cases compare the repainted strip with the caption's columns and take the first that fits.
  // Here the strip lies wholly to the left, so the caption stands over the empty part and its area
  // is cleared.
  lines.Add(
      "      if ((locEndPos <= _tempII) and (locStartPos <= _temp) and (locStartPos <= _tempII) and "
      "(locEndPos <= "
      "_temp)) then");
  lines.Add("        Update_Sector(AProgressBar, _temp, _tempII, _pbsClearSector)");
  // The strip lies wholly to the right, so the bar is filled beneath the caption and its area is
  // filled again.
  lines.Add(
      "      else if ((_tempII <= locEndPos) and (_temp <= locStartPos) and (_tempII <= locStartPos) and "
      "(_temp <= "
      "locEndPos)) then");
  lines.Add("        Update_Sector(AProgressBar, _temp, _tempII, _pbsFillSector)");
  // The strip enters the caption from the left and has already repainted that part; the rest is
  // empty. For a caption from 50 to 70, a strip from 40 to 60 leaves 60 to 70 to clear.
  lines.Add(
      "      else if ((locEndPos <= _tempII) and (locStartPos <= _temp) and (locStartPos <= _tempII) and "
      "(_temp <= "
      "locEndPos)) then");
  lines.Add("        Update_Sector(AProgressBar, locEndPos, _tempII, _pbsClearSector)");
  // The strip leaves the caption to the right, so what precedes it is filled: a strip from 60 to
  // 80 leaves 50 to 60 to fill.
  lines.Add(
      "      else if ((_tempII <= locEndPos) and (_temp <= locStartPos) and (locStartPos <= _tempII) and "
      "(_temp <= "
      "locEndPos)) then");
  lines.Add("        Update_Sector(AProgressBar, _temp, locStartPos, _pbsFillSector)");
  // The strip lies inside the caption and both sides remain: for 55 to 65, the columns 50 to 55
  // are filled and 65 to 70 cleared. A strip that covers the whole caption matches no case and
  // needs none, as it has repainted everything.
  lines.Add(
      "      else if ((locEndPos <= _tempII) and (_temp <= locStartPos) and (locStartPos <= _tempII) and "
      "(_temp <= "
      "locEndPos)) then");
  lines.Add("        begin");
  lines.Add("          Update_Sector(AProgressBar, _temp, locStartPos, _pbsFillSector);");
  lines.Add("          Update_Sector(AProgressBar, locEndPos, _tempII, _pbsClearSector);");
  lines.Add("        end;");
  lines.Add("");
  lines.Add("      // Update percentage text");
  // The text comes last because the strips above would paint over it.
  lines.Add("      Update_Percentage(AProgressBar, locPosition);");
  lines.Add("      AProgressBar^.Prev_Position := AProgressBar^.Position;");
  lines.Add("    end;");
  lines.Add("end;");
}

}  // namespace

// The order matters, since Pascal needs a routine declared before it is called: Update_Sector
// calls the gradient function, and UpdatePBPosition calls the three helpers for percentage,
// caption and sector.
void AddProgressBarHelpers(TStringList& lines, const TDrawNames& names) {
  AddGradientFunction(lines, names);
  AddPercentageFunction(lines);
  AddUpdatePercentage(lines, names);
  AddUpdateSector(lines, names);
  AddUpdatePosition(lines, names);
}

// The emitted procedure paints the bar from nothing, in layers: background with frame, filled
// part, gaps, caption. Each layer covers the one before, so the order cannot be changed.
void AddDrawProgressBar(TStringList& lines, const TDrawNames& names) {
  const std::string& p = names.P;
  lines.Add("");
  lines.Add("procedure DrawProgressBar(AProgressBar : ^TProgressBar);");
  lines.Add("var");
  lines.Add("  locPosition : dword;");
  lines.Add("  move_offset : integer;");
  lines.Add("  cnt : integer;");
  lines.Add("  tmpWidth, tmpRound, startcolor, endcolor : word;");
  if (names.Internal) lines.Add("  " + names.CL + ", " + names.CH + " : word;");
  lines.Add("begin");
  lines.Add("  move_offset := 10;");
  lines.Add("  locPosition := GetPBPercentage(AProgressBar, AProgressBar^.Position);");
  lines.Add("  if (AProgressBar^.Visible <> 0) then");
  lines.Add("    begin");
  lines.Add("      " + p + "Set_Brush(AProgressBar^.Transparent, AProgressBar^.Background_Color, 0,0,0,0);");
  lines.Add("      " + p + "Set_Pen(AProgressBar^.Pen_Color, AProgressBar^.Pen_Width);");
  lines.Add("");
  lines.Add("      if (AProgressBar^.Rounded <> 0) then");
  lines.Add("        begin");
  lines.Add("          tmpRound := AProgressBar^.Corner_Radius;");
  // cnt is the column of the first gap, counted from Left. A radius of 5 moves it from 10 to 15,
  // so that the pattern starts at the fill area and not at the corner.
  lines.Add("          cnt := move_offset + tmpRound;");
  lines.Add("          tmpWidth := AProgressBar^.Width - AProgressBar^.Corner_Radius * 2;");
  lines.Add("        end");
  lines.Add("      else");
  lines.Add("        begin");
  lines.Add("          tmpRound := 0;");
  lines.Add("          cnt := move_offset;");
  lines.Add("          tmpWidth := AProgressBar^.Width;");
  lines.Add("        end;");
  lines.Add("");
  lines.Add("      if ((AProgressBar^.Gradient <> 0) and (AProgressBar^.Gradient_Orientation <> 0)) then");
  lines.Add("        begin");
  // The filled part ends at the colour its percentage has reached: at 25 percent the fill shows
  // the first quarter of the gradient, and the strips added by later updates carry on from that
  // colour.
  lines.Add(
      "          startcolor := GetColorFromGradientRange(AProgressBar^.Gradient_Start_Color, "
      "AProgressBar^.Gradient_End_Color,");
  lines.Add("                                                 0, 100);");
  lines.Add(
      "          endcolor   := GetColorFromGradientRange(AProgressBar^.Gradient_Start_Color, "
      "AProgressBar^.Gradient_End_Color,");
  lines.Add("                                                 locPosition, 100);");
  lines.Add("        end");
  lines.Add("      else");
  lines.Add("        begin");
  lines.Add("          startcolor := AProgressBar^.Gradient_Start_Color;");
  lines.Add("          endcolor   := AProgressBar^.Gradient_End_Color;");
  lines.Add("        end;");
  lines.Add("");
  lines.Add("      // First draw background");
  // The background covers the full bar and uses the brush and pen set above, so it has to be drawn
  // before the brush changes for the fill.
  lines.Add("      if (AProgressBar^.Rounded <> 0) then");
  lines.Add("        " + p +
            "Rectangle_Round_Edges(AProgressBar^.Left, AProgressBar^.Top, AProgressBar^.Left + "
            "AProgressBar^.Width,");
  lines.Add(
      "                                  AProgressBar^.Top + AProgressBar^.Height, "
      "AProgressBar^.Corner_Radius)");
  lines.Add("      else");
  lines.Add("        " + p +
            "Rectangle(AProgressBar^.Left, AProgressBar^.Top, AProgressBar^.Left + AProgressBar^.Width,");
  lines.Add("                      AProgressBar^.Top + AProgressBar^.Height);");
  lines.Add("");
  // At 0 percent there is nothing to fill and no gap to draw, but the caption below is still
  // written.
  lines.Add("    if (locPosition > 0) then");
  lines.Add("      begin");
  lines.Add("        if (AProgressBar^.Rounded <> 0) then");
  lines.Add("          begin");
  lines.Add("            " + p +
            "Set_Brush(AProgressBar^.Transparent, AProgressBar^.Color, AProgressBar^.Gradient,");
  lines.Add("                          AProgressBar^.Gradient_Orientation, startcolor, endcolor);");
  // The fill of a rounded bar is a plain rectangle held between the corners. With Left 10, Width
  // 100 and radius 5, 50 percent runs from 15 to 15 + 50 * 90 div 100 = 60.
  lines.Add("            " + p +
            "Rectangle(AProgressBar^.Left + AProgressBar^.Corner_Radius, AProgressBar^.Top,");
  lines.Add(
      "                          AProgressBar^.Left + AProgressBar^.Corner_Radius + locPosition * "
      "(AProgressBar^.Width-AProgressBar^.Corner_Radius*2) div 100,");
  lines.Add("                          AProgressBar^.Top + AProgressBar^.Height);");
  lines.Add("          end");
  lines.Add("        else");
  lines.Add("          begin");
  lines.Add("            " + p +
            "Set_Brush(AProgressBar^.Transparent, AProgressBar^.Color, AProgressBar^.Gradient,");
  lines.Add("                          AProgressBar^.Gradient_Orientation, startcolor, endcolor);");
  // A square bar fills from its left edge: Left 10 and Width 100 at 50 percent end at 10 + 5000
  // div 100 = 60.
  lines.Add("            " + p +
            "Rectangle(AProgressBar^.Left, AProgressBar^.Top,  AProgressBar^.Left + (locPosition * "
            "AProgressBar^.Width) "
            "div 100,");
  lines.Add("                          AProgressBar^.Top + AProgressBar^.Height);");
  lines.Add("          end;");
  lines.Add("        // Draw not smooth position rect");
  lines.Add("        if (AProgressBar^.Smooth = 0) then");
  lines.Add("        begin");
  lines.Add("          " + p +
            "Set_Brush(AProgressBar^.Transparent, AProgressBar^.Background_Color, 0,0,0,0);");
  // For a square bar 100 wide at 50 percent the gaps start at 10, 23, 36 and 49; the next would be
  // at 62, past the limit of 50, and the loop ends.
  lines.Add("          while (cnt-tmpRound < (locPosition * tmpWidth) div 100) do");
  lines.Add("            begin");
  // The hatching stops at the filled part's end: the percentage of the width, divided by 100.
  lines.Add("              if  (cnt - tmpRound + 3 >=  tmpWidth * locPosition div 100) then");
  // The last gap is cut at the end of the fill: the one starting at 49 would reach 52 and is drawn
  // to 50.
  lines.Add(
      "                " + p +
      "Rectangle(AProgressBar^.Left + cnt, AProgressBar^.Top, AProgressBar^.Left + tmpRound  + tmpWidth * "
      "locPosition div 100, AProgressBar^.Top + AProgressBar^.Height)");
  lines.Add("              else");
  lines.Add("                " + p +
            "Rectangle(AProgressBar^.Left + cnt, AProgressBar^.Top,  AProgressBar^.Left + cnt + 3, "
            "AProgressBar^.Top + "
            "AProgressBar^.Height);");
  lines.Add("              cnt := cnt + move_offset + 3;");
  lines.Add("            end;");
  lines.Add("        end;");
  lines.Add("      end;");
  lines.Add("      // Update percentage text");
  // No test of Show_Position is needed here, as Update_Percentage makes it itself.
  lines.Add("      Update_Percentage(AProgressBar, locPosition);");
  // Records what is now on the screen, so the next UpdatePBPosition repaints just the difference
  // from this draw.
  lines.Add("      AProgressBar^.Prev_Position := AProgressBar^.Position;");
  lines.Add("    end;");
  lines.Add("end;");
}

}  // namespace vel::designer
