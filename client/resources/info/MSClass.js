// Marquee: scrolls a list inside its box without end.
//
//   new Marquee([boxId, listId], direction, step, width, height, interval,
//               delay, pause)
//
// direction 0 up, 1 down, 2 left, 3 right; step pixels per move (0 means 1);
// width and height of the box in pixels; interval milliseconds between
// moves; delay milliseconds before the first move; pause milliseconds to
// rest after each whole item (0: no rest). The list is doubled so the end
// joins the start; the mouse over the box holds it.
function Marquee(ids, direction, step, width, height, interval, delay, pause) {
  var box = document.getElementById(ids[0]);
  var list = document.getElementById(ids[1]);
  if (!box || !list) return;
  var sideways = direction === 2 || direction === 3;
  var held = false;
  var self = this;

  box.style.overflow = 'hidden';
  box.style.width = width + 'px';
  box.style.height = height + 'px';
  if (sideways) box.style.whiteSpace = 'nowrap';
  list.innerHTML += list.innerHTML;

  function span() { return (sideways ? list.scrollWidth : list.scrollHeight) / 2; }
  function position() { return sideways ? box.scrollLeft : box.scrollTop; }
  function place(v) {
    if (sideways) box.scrollLeft = v;
    else box.scrollTop = v;
  }

  var move = step > 0 ? step : 1;
  var forward = direction === 0 || direction === 2;
  var travelled = 0;
  if (!forward) place(span());

  this.tick = function () {
    if (held) return;
    var whole = span();
    if (whole <= 0) return;
    var v = position() + (forward ? move : -move);
    if (forward && v >= whole) v -= whole;
    if (!forward && v <= 0) v += whole;
    place(v);
    travelled += move;
    if (pause > 0 && travelled >= (sideways ? width : height)) {
      travelled = 0;
      held = true;
      setTimeout(function () { held = false; }, pause);
    }
  };

  box.onmouseover = function () { held = true; };
  box.onmouseout = function () { held = false; };
  setTimeout(function () { self.timer = setInterval(self.tick, interval > 0 ? interval : 30); }, delay > 0 ? delay : 0);
}
