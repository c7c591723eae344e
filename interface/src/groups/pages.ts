// The groups tab's pages, built together into the area's own chunk.
export { GroupDetail } from './GroupDetail';
export { GroupsPage } from './GroupsPage';
