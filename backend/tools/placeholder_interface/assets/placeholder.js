// Shown when the native side is built before the interface: says so plainly.
document.getElementById("root").textContent = "Tarvane Admin: the interface has not been built yet.";
