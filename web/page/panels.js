// The panels beside or under the picture, and the comparison under it all:
// each opened and closed by its toggle among the lecture controls. On a wide
// screen the picture makes room for the panels while any is open.

export function togglePanel(toggle, panel, changed) {
  toggle.addEventListener("click", () => {
    const open = panel.hidden;
    panel.hidden = !open;
    toggle.setAttribute("aria-expanded", String(open));
    const anyOpen = [...document.querySelectorAll("#panels > section")].some((section) => !section.hidden);
    document.querySelector("main").classList.toggle("with-panel", anyOpen);
    changed(open);
  });
}
