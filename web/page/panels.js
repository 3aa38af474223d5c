// The panels beside or under the picture: each opened and closed by its
// toggle among the lecture controls. On a wide screen the picture makes room
// for them while any is open.

export function togglePanel(toggle, panel, changed) {
  toggle.addEventListener("click", () => {
    const open = panel.hidden;
    panel.hidden = !open;
    toggle.setAttribute("aria-expanded", String(open));
    const anyOpen = [...panel.parentElement.children].some((section) => !section.hidden);
    document.querySelector("main").classList.toggle("with-panel", anyOpen);
    changed(open);
  });
}
