// The queue picture on the canvas, drawn from the core's description of its
// items: where each lies, how it looks and which layer covers which. Only the
// areas that changed since the last frame are painted again, as the desktop
// window does: a packet's move repaints its old and new place.

const rgb = ([r, g, b]) => `rgb(${r}, ${g}, ${b})`;

// The browser's name of a face, with the usual fallbacks.
export function fontOf(f) {
  const serif = f.family.includes("Serif") && !f.family.includes("Sans");
  return `${f.bold ? "bold " : ""}${f.size}px "${f.family}", ${
    serif ? '"Times New Roman", Times, serif' : "Arial, Helvetica, sans-serif"}`;
}

const lineBounds = ([x1, y1, x2, y2], w) =>
  [Math.min(x1, x2) - w, Math.min(y1, y2) - w, Math.abs(x2 - x1) + 2 * w + 1, Math.abs(y2 - y1) + 2 * w + 1];
const meets = ([x, y, w, h], [u, v, p, q]) => x < u + p && u < x + w && y < v + q && v < y + h;
// An item shown: the items of a higher layer cover the lower; the key
// changes when the item moves or looks different.
const item = (layer, bounds, draw, look) => ({ layer, bounds, draw, key: `${bounds}|${look}` });

export function createPicture(canvas, layout) {
  const context = canvas.getContext("2d");
  const [width, height] = layout.size;
  const background = rgb(layout.background);

  // An outline of the given width lies wholly inside the rectangle.
  function outline(x, y, w, h, lineWidth, colour) {
    const t = Math.min(lineWidth, w, h);
    if (t <= 0) return;
    context.fillStyle = colour;
    context.fillRect(x, y, w, t);
    context.fillRect(x, y + h - t, w, t);
    context.fillRect(x, y, t, h);
    context.fillRect(x + w - t, y, t, h);
  }

  // Level and upright lines are laid on whole pixels as the desktop draws
  // them; slanted ones are stroked, with round ends when wide.
  function line([x1, y1, x2, y2], lineWidth, colour) {
    context.fillStyle = colour;
    const cap = lineWidth > 1 ? Math.floor(lineWidth / 2) : 0;
    const across = Math.floor(lineWidth / 2);
    const thin = lineWidth > 1 ? 0 : 1;
    if (y1 === y2) {
      context.fillRect(Math.min(x1, x2) - cap, y1 - across, Math.abs(x2 - x1) + 2 * cap + thin, lineWidth);
    } else if (x1 === x2) {
      context.fillRect(x1 - across, Math.min(y1, y2) - cap, lineWidth, Math.abs(y2 - y1) + 2 * cap + thin);
    } else {
      context.strokeStyle = colour;
      context.lineWidth = lineWidth;
      context.lineCap = lineWidth > 1 ? "round" : "butt";
      context.beginPath();
      context.moveTo(x1 + 0.5, y1 + 0.5);
      context.lineTo(x2 + 0.5, y2 + 0.5);
      context.stroke();
    }
  }

  function label(row, caption) {
    const [x, y, w, h] = row.place;
    context.fillStyle = background;
    context.fillRect(x, y, w, h);
    if (!caption) return;
    context.save();
    context.beginPath();
    context.rect(x, y, w, h);
    context.clip();
    context.font = fontOf(row.font);
    context.fillStyle = "#000";
    context.textBaseline = "alphabetic";
    const metrics = context.measureText(caption);
    const ascent = metrics.fontBoundingBoxAscent ?? row.font.size * 0.905;
    const left = row.align === "left" ? x : row.align === "right" ? x + w - metrics.width : x + (w - metrics.width) / 2;
    context.fillText(caption, Math.round(left), y + Math.round(ascent));
    context.restore();
  }

  // Everything but the packets: it changes only with the labels or the
  // queue drawing, not every frame.
  function scenery(labels, drawing) {
    const items = [];
    for (const row of layout.labels) {
      const [caption, shown] = row.caption ? [row.caption, true] : labels[row.name];
      if (shown) items.push(item(row.layer, row.place, () => label(row, caption), caption));
    }
    const lines = layout.lines.map((row) => [row.line, row]);
    lines.push([drawing.arrivalLine, layout.arrivalLine]);
    for (const [points, style] of lines) {
      items.push(item(style.layer, lineBounds(points, style.width), () => line(points, style.width, rgb(style.colour)),
        points));
    }
    const fifo = layout.outline;
    items.push(item(fifo.layer, drawing.fifo, () => outline(...drawing.fifo, fifo.edge, rgb(fifo.colour)), ""));
    layout.boxes.forEach((box, j) => {
      if (drawing.boxes[j]) items.push(item(box.layer, box.rect, () => outline(...box.rect, box.width, rgb(box.colour)), ""));
    });
    for (const row of layout.serverLines) {
      if (drawing.servers[row.server][row.part]) {
        items.push(item(row.layer, lineBounds(row.line, row.width), () => line(row.line, row.width, "#000"), ""));
      }
    }
    return items;
  }

  // The packets, from their records in the core's memory.
  function packetItems(records) {
    const { firstLayer, layerStep, size: [w, h], outline: edge, record } = layout.packets;
    const items = [];
    for (let at = 0; at < records.length; at += record.size) {
      const rect = [records[at + record.left], records[at + record.top], w, h];
      const colour = rgb(records.subarray(at + record.colour, at + record.colour + 3));
      items.push(item(firstLayer + layerStep * records[at + record.index], rect, () => {
        context.fillStyle = colour;
        context.fillRect(...rect);
        outline(...rect, edge, "#000");
      }, colour));
    }
    return items;
  }

  // The areas where the picture changed since it was last drawn: each item
  // that came, went, moved or looks different, where it was and where it is.
  function changedAreas(before, now) {
    const old = new Map(before.map((shown) => [shown.layer, shown]));
    const areas = [];
    for (const fresh of now) {
      const was = old.get(fresh.layer);
      old.delete(fresh.layer);
      if (was?.key === fresh.key) continue;
      areas.push(fresh.bounds);
      if (was) areas.push(was.bounds);
    }
    for (const gone of old.values()) areas.push(gone.bounds);
    return areas.map(([x, y, w, h]) => [x - 1, y - 1, w + 2, h + 2]);
  }

  let sceneryOf = null;
  let sceneryItems = [];
  let shownItems = null;
  return {
    size: [width, height],
    // Draws the labels, the queue drawing and the packets' records.
    draw(labels, drawing, records) {
      if (sceneryOf?.labels !== labels || sceneryOf?.drawing !== drawing) {
        sceneryOf = { labels, drawing };
        sceneryItems = scenery(labels, drawing);
      }
      const items = [...sceneryItems, ...packetItems(records)].sort((p, q) => p.layer - q.layer);
      const areas = shownItems ? changedAreas(shownItems, items) : [[0, 0, width, height]];
      shownItems = items;
      if (!areas.length) return;
      // The areas on whole pixels of the canvas: a clip of whole pixels
      // needs no smoothing at its edges, which costs the browser far more.
      const [sx, sy] = [canvas.width / width, canvas.height / height];
      const pixels = areas.map(([x, y, w, h]) => {
        const [left, top] = [Math.floor(x * sx), Math.floor(y * sy)];
        return [left, top, Math.ceil((x + w) * sx) - left, Math.ceil((y + h) * sy) - top];
      });
      // What is cleared is drawn again, to the last pixel: so is every item
      // within a pixel of it, whose smoothed edges may reach into it.
      const cleared = pixels.map(([x, y, w, h]) => [x / sx - 1, y / sy - 1, w / sx + 2, h / sy + 2]);
      context.save();
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.beginPath();
      for (const area of pixels) context.rect(...area);
      context.clip();
      context.fillStyle = background;
      context.fillRect(0, 0, canvas.width, canvas.height);
      context.setTransform(sx, 0, 0, sy, 0, 0);
      for (const { bounds, draw } of items) {
        if (cleared.some((area) => meets(area, bounds))) draw();
      }
      context.restore();
    },
    // The next frame paints the whole picture: after the canvas was resized.
    forget() {
      shownItems = null;
    },
  };
}
