import { createAreaStore } from '@/lib/area-store';

export const useGroupsStore = createAreaStore();
